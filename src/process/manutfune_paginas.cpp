// The process window's eight tabs, laid out from the field table's controls.
#include "process/manutfune.h"

#include "core/avisos.h"
#include "core/controlos.h"
#include "core/falhas.h"
#include "core/basesdados.h"
#include "core/listastabelas.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "listings/procdefuntos.h"
#include "platform/appexit.h"
#include "platform/beep.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/relogio.h"
#include "process/formasdefunto.h"
#include "process/novoprocesso.h"
#include "process/varnomes.h"
#include "process/listasdefunto.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageWriter>
#include <QLabel>
#include <QMdiArea>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace ListasDefunto;

// Sets up the controls that only this tab needs, then hands pagina a table of rows. Each row holds
// up to two cells, each a caption plus control names placed left to right. Any widget a row names
// must be registered or created before the pagina call, which is why the overlays and the "Auto"
// button are made first.
QWidget *ManutFUNE::paginaObito()
{
    // The ignored date of death: "Desconhecida" stands in the picker's place.
    auto *ignoradaT = etiqueta(QStringLiteral("IgnoradaT"), QStringLiteral("Desconhecida"));
    auto *ignoradaD = etiqueta(QStringLiteral("IgnoradaD"), QStringLiteral("Data desconhecida"));
    // Both labels get the same boxed white look. The white Window colour only paints because
    // autoFillBackground is on, since a QLabel leaves its background unfilled by default.
    // Installing this window as their event filter sends their events through
    // ManutFUNE::eventFilter before the labels see them.
    for (QLabel *l : {ignoradaT, ignoradaD}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, Qt::white);
        l->setPalette(pal);
        l->installEventFilter(this);
    }
    ignoradaT->setToolTip(QStringLiteral("Duplo Click para mostrar a hora; de novo, para repor a data"));
    // Both labels start hidden, so the real date and time pickers show until something swaps them.
    ignoradaT->hide();
    ignoradaD->hide();
    // sobrepor puts two widgets in the same grid cell (0,0) of a margin-free holder, so they take
    // the same space and only the visible one shows. Here it pairs DNascimento with ignoradaD and
    // Dóbito with ignoradaT, and the holder keeps the picker's size.
    auto sobrepor = [](QWidget *a, QWidget *b) {
        auto *w = new QWidget;
        auto *g = new QGridLayout(w);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(a, 0, 0);
        g->addWidget(b, 0, 0);
        return w;
    };
    auto *dobito = controlo(QStringLiteral("Dóbito"));
    dobito->setToolTip(QStringLiteral("Duplo Click para ignorar a data"));
    controlo(QStringLiteral("DóbitoT"))->setToolTip(QStringLiteral("Duplo Click para ignorar a hora"));
    // Mouse events on a date or time editor arrive at its inner QLineEdit, not at the editor
    // itself, so the filter goes on that child. If a control has no QLineEdit child, findChild
    // returns null and nothing is installed.
    for (const char16_t *n : {u"Dóbito", u"DóbitoT"})
        if (auto *e = controlo(QString::fromUtf16(n))->findChild<QLineEdit *>())
            e->installEventFilter(this);
    // The overlay holders are registered under the "…Moldura" names that the row table below uses
    // in place of DNascimento and Dóbito, so those two pickers reach the layout only through their
    // holders.
    registar(sobrepor(controlo(QStringLiteral("DNascimento")), ignoradaD), QStringLiteral("DNascimentoMoldura"));
    registar(sobrepor(dobito, ignoradaT), QStringLiteral("DóbitoMoldura"));
    // Both year fields are capped at 50 px so they sit compactly beside their number fields in the
    // "Nº /Ano" rows.
    controlo(QStringLiteral("Obi_Proces_Ano"))->setMaximumWidth(50);
    controlo(QStringLiteral("Cas_Proces_Ano"))->setMaximumWidth(50);
    // The "Auto" button is created here so the Descendentes row can place it next to the box. That
    // box is held to 60 px high.
    botao(QStringLiteral("Auto"), QStringLiteral("A U T O"));
    controlo(QStringLiteral("Descendentes"))->setMaximumHeight(60);

    // The returned page is whatever pagina builds from the panel name, the title and the rows.
    // ControloFicha::Idade stands in the row list where a name string would be, and
    // LegendaDataObito supplies the caption for the date-of-death row.
    return pagina(QStringLiteral("Painel(3)"), QStringLiteral("Dados do Óbito e Funeral"),
                  {
                      {{QStringLiteral("Localidade do Aviso: "), {QStringLiteral("Obi_AvisoFun")}}},
                      {{QStringLiteral("Freguesia:"), {QStringLiteral("Obi_Freguesia"), QStringLiteral("=>")}},
                       {QStringLiteral("Concelho: "), {QStringLiteral("Obi_Concelho")}}},
                      {{QStringLiteral("Distrito: "), {QStringLiteral("Obi_Distrito")}},
                       {QStringLiteral("País:"), {QStringLiteral("Obi_País")}}},
                      {{QStringLiteral("Conservatória Obito:"), {QStringLiteral("Obi_Conserv")}},
                       {QStringLiteral("Nº /Ano:"), {QStringLiteral("Obi_Proces_N"), QStringLiteral("Obi_Proces_Ano")}}},
                      {{QStringLiteral("Conservatória Casamento:"), {QStringLiteral("Cas_Conserv")}},
                       {QStringLiteral("Nº /Ano:"), {QStringLiteral("Cas_Proces_N"), QStringLiteral("Cas_Proces_Ano")}}},
                      {{QStringLiteral("Nascimento: "), {QStringLiteral("DNascimentoMoldura")}},
                       {QStringLiteral("Idade:"), {ControloFicha::Idade, QStringLiteral("=Anos")}}},
                      {{LegendaDataObito, {QStringLiteral("DóbitoMoldura")}},
                       {QStringLiteral("Hora:"), {QStringLiteral("DóbitoT")}}},
                      {{QStringLiteral("Local Falec.:"), {QStringLiteral("Fune_Local")}}},
                      {{QStringLiteral("Data funeral:"), {QStringLiteral("DFuneral")}},
                       {QStringLiteral("Hora:"), {QStringLiteral("DFuneralT")}}},
                      {{QStringLiteral("Cerimónia A:"), {QStringLiteral("Fune_CerimóniaA")}},
                       {QStringLiteral("Hora:"), {QStringLiteral("DCerimóniaA")}}},
                      {{QStringLiteral("Cerimónia B:"), {QStringLiteral("Fune_CerimóniaB")}},
                       {QStringLiteral("Hora:"), {QStringLiteral("DCerimóniaB")}}},
                      {{QStringLiteral("C. Ardente:"), {QStringLiteral("Fune_Ardente")}},
                       {QStringLiteral("Cemitério:"), {QStringLiteral("Fune_Cemitério")}}},
                      {{QStringLiteral("Causa: "), {QStringLiteral("Causa_Morte")}}},
                      {{QStringLiteral("Descendentes Filiação:"), {QStringLiteral("Descendentes"), QStringLiteral("Auto")}}},
                      {{QStringLiteral("Contacto:"), {QStringLiteral("Obi_Contacto")}}},
                  });
}

// Builds two panels with pagina and stacks them top to bottom in one widget, Residência above
// Naturalidade. The notes box cap and the "CC" button must come first, because the Notas row
// places both.
QWidget *ManutFUNE::paginaResidencia()
{
    controlo(QStringLiteral("resi_Notas"))->setMaximumHeight(50);
    botao(QStringLiteral("CartãoCC(1)"), QStringLiteral("CC"));
    auto *residencia = pagina(QStringLiteral("SSPanel2"), QStringLiteral("Residência"),
                              {
                                  {{QStringLiteral("Morada: "), {QStringLiteral("Resi_Morada")}}},
                                  {{QStringLiteral("Localidade: "), {QStringLiteral("Resi_Localidade")}}},
                                  {{QStringLiteral("Freguesia: "), {QStringLiteral("Resi_Freguesia"), QStringLiteral("=>")}},
                                   {QStringLiteral("Concelho: "), {QStringLiteral("Resi_Cpostal")}}},
                                  {{QStringLiteral("Distrito: "), {QStringLiteral("Resi_Distrito")}},
                                   {QStringLiteral("País:"), {QStringLiteral("Resi_País")}}},
                                  {{QStringLiteral("Notas:"), {QStringLiteral("resi_Notas"), QStringLiteral("CartãoCC(1)")}}},
                              });
    // Some cells here hold more than one control. Sexo(1) and Sexo(2) share a cell, and the
    // profession row carries four names: the field, the Aposentado and Reformado controls, and
    // Profis_Outro.
    auto *natural = pagina(
        QStringLiteral("SSPanel5"), QStringLiteral("Naturalidade "),
        {
            {{QStringLiteral("Localidade: "), {QStringLiteral("Nat_localidade")}}},
            {{QStringLiteral("Freguesia: "), {QStringLiteral("Nat_freguesia"), QStringLiteral("=>")}},
             {QStringLiteral("Concelho: "), {QStringLiteral("Nat_Cpostal")}}},
            {{QStringLiteral("Distrito: "), {QStringLiteral("Nat_Distrito")}},
             {QStringLiteral("Nacionali.: "), {QStringLiteral("Nat_Nacionalidade")}}},
            {{QStringLiteral("Sexo:"), {QStringLiteral("Sexo(1)"), QStringLiteral("Sexo(2)")}},
             {QStringLiteral(" C.C./ B.I.: "), {QStringLiteral("Nat_BI_CC")}}},
            {{QStringLiteral("Estado civil: "), {QStringLiteral("Nat_Estado")}},
             {QStringLiteral("N.I.F.: "), {QStringLiteral("Nat_Nif")}}},
            {{QStringLiteral("Nº ISS/CGA: "), {QStringLiteral("Nat_iss_CGA")}},
             {QStringLiteral("Conservatória:"), {QStringLiteral("Nat_Conserv")}}},
            {{QStringLiteral("Nº /Ano: "), {QStringLiteral("Nat_Reg_N"), QStringLiteral("Nat_Reg_Ano")}}},
            {{QStringLiteral("Profissão: "),
              {QStringLiteral("Nat_Profissão"), QStringLiteral("Aposentado"), QStringLiteral("Reformado"),
               QStringLiteral("Profis_Outro")}}},
            {{QStringLiteral("Pai:"), {QStringLiteral("Nat_Pai")}}, {QStringLiteral("Mãe: "), {QStringLiteral("Nat_Mãe")}}},
        });
    // The holder has zero margins, so the two panels line up with the tab's edges and keep only
    // their own frames' spacing.
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(residencia);
    v->addWidget(natural);
    return w;
}

// Creates the five EnviaDados buttons and two CC buttons up front, because the last row of each
// panel names them. Indices 0–2 and CartãoCC(3) go to the Cônjuge panel. Indices 3–4 and
// CartãoCC(4) go to the Requerente panel, and the two panels are then stacked.
QWidget *ManutFUNE::paginaConjuge()
{
    botao(QStringLiteral("CartãoCC(3)"), QStringLiteral("CC"));
    botao(QStringLiteral("CartãoCC(4)"), QStringLiteral("CC"));
    botao(QStringLiteral("EnviaDados(0)"), QStringLiteral("Criar Cliente"));
    botao(QStringLiteral("EnviaDados(1)"), QStringLiteral("Cabeça de Casal"));
    botao(QStringLiteral("EnviaDados(2)"), QStringLiteral("Reque- rênte"));
    botao(QStringLiteral("EnviaDados(3)"), QStringLiteral("Criar Cliente"));
    botao(QStringLiteral("EnviaDados(4)"), QStringLiteral("Criar C/Casal"));
    // One row has the caption "#Nascimento" and an empty name list, so it carries no controls and
    // only heads the birth rows below it.
    auto *conjuge = pagina(
        QStringLiteral("SSPanel4"), QStringLiteral("Cônjuge"),
        {
            {{QStringLiteral("Nome: "), {QStringLiteral("Conj_nome")}}},
            {{QStringLiteral("Morada:"), {QStringLiteral("Conj_Morada")}}},
            {{QStringLiteral("Localidade:"), {QStringLiteral("Conj_Localidade")}},
             {QStringLiteral("C. Postal:"), {QStringLiteral("Conj_Cpostal")}}},
            {{QStringLiteral(" NIF.: "), {QStringLiteral("Conj_NIF")}}, {QStringLiteral("BI / CC: "), {QStringLiteral("Conj_BI_CC")}}},
            {{QStringLiteral("Nº ISS/CGA:"), {QStringLiteral("Conj_ISS_CGA")}}},
            {{QStringLiteral("#Nascimento"), {}}},
            {{QStringLiteral("Data: "), {QStringLiteral("Conj_DNascimento")}},
             {QStringLiteral("Nº Registo: "), {QStringLiteral("Conj_Reg_N")}}},
            {{QStringLiteral("Ano/Registo: "), {QStringLiteral("Conj_Reg_Ano")}},
             {QStringLiteral("Conservatória:"), {QStringLiteral("Conj_Conservatória")}}},
            {{QStringLiteral("Local: "), {QStringLiteral("Conj_LocalN")}}},
            {{QStringLiteral("Nome Pai:"), {QStringLiteral("Conj_Pai")}}},
            {{QStringLiteral("Nome Mãe: "), {QStringLiteral("Conj_Mãe")}}},
            {{QString(),
              {QStringLiteral("CartãoCC(3)"), QStringLiteral("EnviaDados(0)"), QStringLiteral("EnviaDados(1)"),
               QStringLiteral("EnviaDados(2)")}}},
        });
    auto *requerente = pagina(
        QStringLiteral("SSPanel7"), QStringLiteral("Requerente de Documentos"),
        {
            {{QStringLiteral("Nome:"), {QStringLiteral("Req_Nome")}}},
            {{QStringLiteral("Morada:"), {QStringLiteral("Req_Morada")}}},
            {{QStringLiteral("Localidade:"), {QStringLiteral("Req_Localidade")}},
             {QStringLiteral("C. Postal:"), {QStringLiteral("Req_Cpostal")}}},
            {{QStringLiteral(" NIF.: "), {QStringLiteral("Req_Nif")}}, {QStringLiteral("BI/CC:"), {QStringLiteral("Req_BI_CC")}}},
            {{QStringLiteral("Telf.: "), {QStringLiteral("Req_Tel")}},
             {QStringLiteral("D/Nasci.: "), {QStringLiteral("Req_DNascimento")}}},
            {{QStringLiteral("Nº ISS/CGA:"), {QStringLiteral("Req_Iss_CGA")}},
             {QStringLiteral("Freguesia: "), {QStringLiteral("Req_Freguesia")}}},
            {{QStringLiteral("Parentesco: "), {QStringLiteral("Req_parentesco")}},
             {QStringLiteral("Estado civil: "), {QStringLiteral("Req_EstadoCivil")}}},
            {{QStringLiteral("Outro: "), {QStringLiteral("Req_Outro1")}}},
            {{QString(), {QStringLiteral("CartãoCC(4)"), QStringLiteral("EnviaDados(3)"), QStringLiteral("EnviaDados(4)")}}},
        });
    // Same stacking as the residence tab: spouse panel on top, document requester below, with no
    // outer margins.
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(conjuge);
    v->addWidget(requerente);
    return w;
}

QWidget *ManutFUNE::paginaHerdeiros()
{
    // Estate and head of household.
    auto *nmenores = c<QLabel>(QStringLiteral("Nmenores"));
    // The minors counter gets a box, a white filled background and a 40 px minimum width, so it
    // reads as a value display beside its caption rather than as plain text.
    nmenores->setAlignment(Qt::AlignCenter);
    nmenores->setFrameShape(QFrame::Box);
    nmenores->setMinimumWidth(40);
    nmenores->setAutoFillBackground(true);
    {
        QPalette pal = nmenores->palette();
        pal.setColor(QPalette::Window, Qt::white);
        nmenores->setPalette(pal);
    }
    // The upper panel SSPanel6 stacks two things: a strip with the two estate flags and the minors
    // counter, and the head-of-household group below it.
    auto *bens = new QFrame;
    bens->setFrameShape(QFrame::StyledPanel);
    registar(bens, QStringLiteral("SSPanel6"));
    auto *vb = new QVBoxLayout(bens);
    vb->setContentsMargins(0, 0, 0, 0);
    auto *faixaBens = new QHBoxLayout;
    faixaBens->addWidget(controlo(QStringLiteral("DeixaBens")));
    faixaBens->addWidget(controlo(QStringLiteral("FezTestamento")));
    // The stretch pushes the "Nº de menores" caption and the counter to the strip's right edge,
    // while the two flags stay on the left.
    faixaBens->addStretch(1);
    faixaBens->addWidget(new QLabel(QStringLiteral("Nº de menores:")));
    faixaBens->addWidget(nmenores);
    vb->addLayout(faixaBens);
    // The group box is registered as Frame4, and its fields are laid out by formulario using the
    // same row and cell format that pagina takes.
    auto *frame4 = new QGroupBox(QStringLiteral("Cabeça de casal"));
    registar(frame4, QStringLiteral("Frame4"));
    frame4->setLayout(formulario({
        {{QStringLiteral("Nome:"), {QStringLiteral("CCnome")}}},
        {{QStringLiteral("Morada:"), {QStringLiteral("CCmorada")}}},
        {{QStringLiteral("Localidade:"), {QStringLiteral("CClocalidade")}},
         {QStringLiteral("Código Postal:"), {QStringLiteral("CCpostal")}}},
        {{QStringLiteral("Parentesco:"), {QStringLiteral("CCParentesco")}}, {QStringLiteral("NIF:"), {QStringLiteral("CCNif")}}},
        {{QStringLiteral("BI/CC:"), {QStringLiteral("CC_bi_cc")}}},
    }));
    vb->addWidget(frame4);

    // The heirs grid and the entry boxes.
    m_listaHerdeiros = new QTableWidget(0, CamposDefunto::ColunasHerdeiros);
    registar(m_listaHerdeiros, QStringLiteral("ListaHerdeiros"));
    const QStringList cabecalhos = {QStringLiteral("Nome"),        QStringLiteral("Parentesco"),  QStringLiteral("M<"),
                                    QStringLiteral("Nascimento"),  QStringLiteral("Sit/Profis."), QStringLiteral("Grau Ensino"),
                                    QStringLiteral("Escolar"),     QStringLiteral("NºISS_CGA"),   QStringLiteral("NIF"),
                                    QStringLiteral("Tutor")};
    // The widths are given in design units and each goes through twipsParaPixeis before it is
    // applied. The name column (2500) is the widest and the menor flag column (330) the narrowest.
    const int larguras[] = {2500, 1000, 330, 1000, 1000, 1000, 600, 1200, 1000, 1800};
    m_listaHerdeiros->setHorizontalHeaderLabels(cabecalhos);
    for (int i = 0; i < CamposDefunto::ColunasHerdeiros; ++i)
        m_listaHerdeiros->setColumnWidth(i, twipsParaPixeis(larguras[i]));
    m_listaHerdeiros->verticalHeader()->hide();
    m_listaHerdeiros->verticalHeader()->setDefaultSectionSize(20);
    // Cells are read-only, and selection covers whole rows, one at a time. A click therefore picks
    // one heir rather than one cell, and editing happens only through the entry boxes below.
    m_listaHerdeiros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listaHerdeiros->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listaHerdeiros->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listaHerdeiros->setMinimumHeight(150);
    // A click hands the row index to tomarHerdeiro. A double click hands it to removerHerdeiro.
    // The first click of a double click still emits cellClicked, so tomarHerdeiro runs on that row
    // before the removal.
    connect(m_listaHerdeiros, &QTableWidget::cellClicked, this, [this](int r, int) { tomarHerdeiro(r); });
    connect(m_listaHerdeiros, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { removerHerdeiro(r); });

    // The entry controls are created here under the names the form below places. Their order here
    // does not set their position; the rows do.
    caixa(QStringLiteral("NomeHerdeiro"), 45);
    combo(QStringLiteral("Herd_Parentesco"), Parentescos, QStringLiteral("Cônjuge"));
    auto *inserir = botao(QStringLiteral("InserirHerdeiro"), QStringLiteral("&Inserir"));
    connect(inserir, &QPushButton::clicked, this, &ManutFUNE::InserirHerdeiro);
    // The birth date picker starts at the value DataHerdeiroIgnorada returns rather than at the
    // editor's default date.
    seletorData(QStringLiteral("Herd_Nascimento"))->setDate(DataHerdeiroIgnorada());
    combo(QStringLiteral("Herd_GrauE"), GrausEnsino);
    combo(QStringLiteral("Herd_AnoE"), AnosEscola, QStringLiteral("1º Ano"));
    caixa(QStringLiteral("Herd_NIF"));
    caixa(QStringLiteral("Herd_Iss_cga"), 11);
    // This combo starts with no item list and a default of "Domestico(a)", and it takes
    // DicaConcelho as its tooltip. The dynamic property "ordenada" is set on the same control,
    // looked up again by name.
    combo(QStringLiteral("Herd_SituaçãoP"), {}, QStringLiteral("Domestico(a)"))->setToolTip(DicaConcelho);
    controlo(QStringLiteral("Herd_SituaçãoP"))->setProperty("ordenada", true);
    marca(QStringLiteral("Herd_Menor"), QStringLiteral("Menor > Tutor:"));
    caixa(QStringLiteral("Herd_Tutor"), 100);

    // The lower panel SSPanel12 stacks a title strip, the grid and the entry form. The grid gets
    // stretch 1 and a 150 px minimum height, so it takes the panel's spare height.
    auto *lista = new QFrame;
    lista->setFrameShape(QFrame::StyledPanel);
    registar(lista, QStringLiteral("SSPanel12"));
    auto *vl = new QVBoxLayout(lista);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->addWidget(faixa(QStringLiteral("Lista de Herdeiros")));
    vl->addWidget(m_listaHerdeiros, 1);
    vl->addLayout(formulario({
        {{QStringLiteral("Nome:"), {QStringLiteral("NomeHerdeiro"), QStringLiteral("Herd_Parentesco"), QStringLiteral("InserirHerdeiro")}}},
        {{QStringLiteral("Data/Nasc.: "), {QStringLiteral("Herd_Nascimento")}}, {QStringLiteral("NIF:"), {QStringLiteral("Herd_NIF")}}},
        {{QStringLiteral("Grau de Ensino:"), {QStringLiteral("Herd_GrauE"), QStringLiteral("Herd_AnoE")}},
         {QStringLiteral("Nº ISS/CGA:"), {QStringLiteral("Herd_Iss_cga")}}},
        {{QStringLiteral("Situação Profissional: "), {QStringLiteral("Herd_SituaçãoP")}}},
        {{QString(), {QStringLiteral("Herd_Menor"), QStringLiteral("Herd_Tutor")}}},
    }));

    // Only the lower panel gets stretch, so the heirs grid grows with the window while the estate
    // panel keeps its natural height.
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(bens);
    v->addWidget(lista, 1);
    return w;
}

// Builds one panel, SSPanel9, with four sections: client documents and account grid, debit/credit
// totals, death registration, and coffin/grave details. m_listaCliente has ten columns, but only
// the first seven get captions and design widths. The last three have empty headers and default
// widths.
QWidget *ManutFUNE::paginaContas()
{
    m_listaCliente = new QTableWidget(0, 10);
    registar(m_listaCliente, QStringLiteral("ListaCcliente"));
    m_listaCliente->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Designação"), QStringLiteral("Número"),
                                               QStringLiteral("Débito"), QStringLiteral("Crédito"), QStringLiteral("Saldo"),
                                               QStringLiteral("S"), QString(), QString(), QString()});
    const int larguras[] = {900, 1400, 700, 1000, 1000, 1000, 270};
    // The bound 7 matches the length of larguras. Columns 7–9 are left at the table's default
    // width.
    for (int i = 0; i < 7; ++i)
        m_listaCliente->setColumnWidth(i, twipsParaPixeis(larguras[i]));
    // The design width cuts a date in this font: the column takes a whole "dd-MM-yyyy" and the
    // cell's margins.
    const int data = m_listaCliente->fontMetrics().horizontalAdvance(QStringLiteral("00-00-0000")) + 16;
    // std::max only ever widens the column. For example, if the design width comes to 60 px and
    // the date text measures 70 px, the column becomes 86 px. If the design width is already
    // wider, it stays.
    m_listaCliente->setColumnWidth(0, std::max(m_listaCliente->columnWidth(0), data));
    m_listaCliente->verticalHeader()->hide();
    m_listaCliente->verticalHeader()->setDefaultSectionSize(20);
    m_listaCliente->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The 130 px height cap keeps the account grid from pushing the registration and grave
    // sections out of view.
    m_listaCliente->setMaximumHeight(130);
    botao(QStringLiteral("AbrirClientes"), QStringLiteral("Abrir"));
    marca(QStringLiteral("VerDeb"), QStringLiteral("Ver Débitos"));
    marca(QStringLiteral("VerCre"), QStringLiteral("Ver Créditos"));
    // Both filters start checked, so debits and credits both begin as selected.
    c<QAbstractButton>(QStringLiteral("VerDeb"))->setChecked(true);
    c<QAbstractButton>(QStringLiteral("VerCre"))->setChecked(true);
    // The three totals labels start at "0.00" and are right-aligned like numbers. Each gets the
    // same boxed white filled look as the other value labels in this file.
    for (const char16_t *n : {u"TotaisD", u"TotaisC", u"Saldo"}) {
        auto *l = etiqueta(QString::fromUtf16(n), QStringLiteral("0.00"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, Qt::white);
        l->setPalette(pal);
    }
    {
        // Only Saldo is made bold, so the balance stands out from the two totals beside it.
        auto *saldo = c<QLabel>(QStringLiteral("Saldo"));
        QFont f = saldo->font();
        f.setBold(true);
        saldo->setFont(f);
    }
    // The information box is capped at 50 px high so it fits as the last row of the grave section.
    controlo(QStringLiteral("Sepultura_Info"))->setMaximumHeight(50);

    auto *p = new QFrame;
    p->setFrameShape(QFrame::StyledPanel);
    registar(p, QStringLiteral("SSPanel9"));
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(faixa(QStringLiteral("Informação da Trevanda")));
    // One form row holds two cells: the document field, then the client code with its "Abrir"
    // button.
    v->addLayout(formulario({{{QStringLiteral("Documento: "), {QStringLiteral("Documento")}},
                              {QStringLiteral("Código do cliente:"), {QStringLiteral("CódigoCli"), QStringLiteral("AbrirClientes")}}}}));
    v->addWidget(m_listaCliente);
    // The totals row puts the filter checkboxes in an uncaptioned cell. All three totals labels
    // share the second cell, with "=Crédito:" and "=Saldo:" entries between them.
    v->addLayout(formulario({{{QString(), {QStringLiteral("VerDeb"), QStringLiteral("VerCre")}},
                              {QStringLiteral("Débito:"), {QStringLiteral("TotaisD"), QStringLiteral("=Crédito:"),
                                                           QStringLiteral("TotaisC"), QStringLiteral("=Saldo:"),
                                                           QStringLiteral("Saldo")}}}}));
    v->addWidget(faixa(QStringLiteral("Registo do Óbito")));
    v->addLayout(formulario({
        {{QStringLiteral("Médico:"), {QStringLiteral("Obi_Médico")}}},
        {{QStringLiteral("Registo do Óbito:"), {QStringLiteral("obi_reg_t(1)"), QStringLiteral("obi_reg_t(2)")}},
         {QStringLiteral("Nº Certificado  de Óbito: "), {QStringLiteral("Obi_Cert_N")}}},
    }));
    v->addWidget(faixa(QStringLiteral("Urna / Sepultura")));
    v->addLayout(formulario({
        {{QStringLiteral("Tipo Urna: "), {QStringLiteral("TipoUrna")}}, {QStringLiteral("Nº Sepultura: "), {QStringLiteral("NSepultura")}}},
        {{QStringLiteral("Tipo Sepultura: "), {QStringLiteral("TipoSepultura")}},
         {QStringLiteral("Nº Talhão: "), {QStringLiteral("Ntalhão")}}},
        {{QStringLiteral("Dest.Cinzas: "), {QStringLiteral("DestCinzas")}},
         {QStringLiteral("Dt. Exumação: "), {QStringLiteral("DtExumação")}}},
        {{QStringLiteral("Informação: "), {QStringLiteral("Sepultura_Info")}}},
    }));
    return p;
}

QWidget *ManutFUNE::paginaAnuncios()
{
    // quadro wraps a formulario layout in a titled QGroupBox registered under nome, so each of the
    // four announcement sections is built the same way.
    auto quadro = [this](const QString &nome, const QString &titulo, const std::vector<std::vector<Celula>> &linhas) {
        auto *g = new QGroupBox(titulo);
        registar(g, nome);
        g->setLayout(formulario(linhas));
        return g;
    };
    // Four "..." buttons, Procurar2(0) to Procurar2(3), each capped at 30 px. Each sits beside one
    // text box: internet, newspapers, 7th-day mass and month's mass, in that order.
    for (int i = 0; i < 4; ++i)
        botao(QStringLiteral("Procurar2(%1)").arg(i), QStringLiteral("..."))->setMaximumWidth(30);
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    // The two publication boxes, Frame1 and Frame2, share one shape: a row of two flags, then the
    // text with its browse button.
    v->addWidget(quadro(QStringLiteral("Frame1"), QStringLiteral(" InterNet "),
                        {{{QString(), {QStringLiteral("NecPublicar"), QStringLiteral("NecColocarCruz")}}},
                         {{QStringLiteral("Texto"), {QStringLiteral("TextoNecrologia"), QStringLiteral("Procurar2(0)")}}}}));
    v->addWidget(quadro(QStringLiteral("Frame2"), QStringLiteral(" Jornais "),
                        {{{QString(), {QStringLiteral("JorPublicar"), QStringLiteral("JorColocarCruz")}}},
                         {{QStringLiteral("Texto"), {QStringLiteral("TextoJornais"), QStringLiteral("Procurar2(1)")}}}}));
    // The two mass boxes use indices 0 and 1 in their names (Frame3(0), Frame3(1)). Each adds
    // date, time and place rows under its text.
    v->addWidget(quadro(QStringLiteral("Frame3(0)"), QStringLiteral(" Missa 7 dia  "),
                        {{{QStringLiteral("Texto"), {QStringLiteral("Missa7texto"), QStringLiteral("Procurar2(2)")}}},
                         {{QStringLiteral("Data: "), {QStringLiteral("Missa7data")}}, {QStringLiteral("Hora: "), {QStringLiteral("Missa7Hora")}}},
                         {{QStringLiteral("Local: "), {QStringLiteral("Missa7Local")}}}}));
    v->addWidget(quadro(QStringLiteral("Frame3(1)"), QStringLiteral(" Missa de Mês "),
                        {{{QStringLiteral("Texto"), {QStringLiteral("MissaMtexto"), QStringLiteral("Procurar2(3)")}}},
                         {{QStringLiteral("Data: "), {QStringLiteral("MissaMdata")}}, {QStringLiteral("Hora: "), {QStringLiteral("MissaMhora")}}},
                         {{QStringLiteral("Local: "), {QStringLiteral("MissaMLocal")}}}}));
    return w;
}

// Lays out a grid with captions in row 0. Rows 1 to Varnomes::Total each hold a name box Var(i)
// and its content control Variável(i). The save button goes in row Total+1. For example, i = 3
// puts a box prefilled "V3" at row 3, column 0, and Variável(3) at row 3, column 1.
QWidget *ManutFUNE::paginaVariaveis()
{
    auto *p = new QFrame;
    p->setFrameShape(QFrame::StyledPanel);
    registar(p, QStringLiteral("SSPanel14"));
    auto *g = new QGridLayout(p);
    g->setContentsMargins(4, 4, 4, 4);
    g->setVerticalSpacing(2);
    g->addWidget(new QLabel(QStringLiteral("Nome: ")), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Conteúdo: ")), 0, 1);
    // The loop starts at 1 because row 0 holds the captions, so each variable's number matches its
    // grid row.
    for (int i = 1; i <= Varnomes::Total; ++i) {
        auto *nome = caixa(QStringLiteral("Var(%1)").arg(i), 15);
        nome->setAlignment(Qt::AlignRight);
        nome->setText(QStringLiteral("V%1").arg(i));
        nome->setMaximumWidth(140);
        {
            QPalette pal = nome->palette();
            // The name boxes take the Button colour as their Base, which sets them apart from the
            // content column they label.
            pal.setColor(QPalette::Base, pal.color(QPalette::Button));
            nome->setPalette(pal);
        }
        g->addWidget(nome, i, 0);
        g->addWidget(controlo(QStringLiteral("Variável(%1)").arg(i)), i, 1);
    }
    // The button goes below the last variable row, in the name column, and clicking it calls
    // GravaNomes through a lambda.
    auto *grava = botao(QStringLiteral("GravaNomes"), QStringLiteral("Gravar Nomes"));
    connect(grava, &QPushButton::clicked, this, [this] { GravaNomes(); });
    g->addWidget(grava, Varnomes::Total + 1, 0);
    // Only the content column stretches, so extra width goes to the contents while the names stay
    // within their 140 px cap.
    g->setColumnStretch(1, 1);
    return p;
}
