/*
 * Provides the desktop Dialogs on Qt widgets: message boxes, text input, open and save file,
 * printer choice, colour and print options, all with Portuguese labels. Each dialog gets as parent
 * the active modal widget or else the active window. A message box is also re-centred, when shown,
 * over the focused MDI child window through an event filter. The file dialogs share m_ultimaPasta,
 * the folder of the last accepted file. usarDialogsDesktop installs one static DesktopDialogs as
 * the default through setDialogsPadrao.
 */
#include "platform/dialogosdesktop.h"

#include "platform/printerpage.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

namespace {

// The old messages break lines with CR LF, LF CR or a lone CR; a Qt label wants LF alone.
QString quebrasDeLinha(QString t)
{
    // The order matters: CR LF is replaced first so it becomes one break; replacing lone CRs first
    // would turn "a\r\nb" into two breaks. Then "a\n\rb" becomes "a\nb", and any CR left becomes
    // LF.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QWidget *janelaActiva()
{
    // A modal dialog already open comes first, so a new box stacks over it and not behind it.
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

// The window a message belongs to: the child window of the main window that holds the focus
// (the box opens centred over it, not over the whole main window), else the active window.
QWidget *janelaDona()
{
    // Walks up from the focus widget and stops at the first top-level window; the first
    // QMdiSubWindow met is the owner. No focus, or focus outside any child window, falls back to
    // the active window.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w->isWindow())
            break;
        if (qobject_cast<QMdiSubWindow *>(w))
            return w;
    }
    return janelaActiva();
}

// Moves a box, when it is shown at its final size, to the centre of its window, inside the screen.
class CentraSobre : public QObject {
public:
    // Parented to the box, the filter is deleted with it.
    CentraSobre(QWidget *caixa, QWidget *dona) : QObject(caixa), m_dona(dona) { caixa->installEventFilter(this); }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *caixa = static_cast<QWidget *>(o);
        // Runs on every Show. m_dona is a QPointer, so an owner deleted meanwhile reads null and
        // the box keeps the position Qt gave it.
        if (e->type() == QEvent::Show && m_dona) {
            const QRect dona(m_dona->mapToGlobal(QPoint(0, 0)), m_dona->size());
            QRect r(QPoint(0, 0), caixa->frameGeometry().size());
            r.moveCenter(dona.center());
            if (const QScreen *ecra = m_dona->screen()) {
                const QRect area = ecra->availableGeometry();
                // std::clamp needs its low bound not above its high bound; std::max keeps that
                // when the box is wider than the area, and the box then sits at the left edge.
                // Example: area 0..1919, box width 400, centred left 1700 becomes 1519.
                r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width())));
                r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height())));
            }
            caixa->move(r.topLeft());
        }
        // Returning false lets the Show event still reach the box.
        return false;
    }

private:
    QPointer<QWidget> m_dona;
};

QMessageBox::ButtonRole papel(Resposta r)
{
    switch (r) {
    case Resposta::OK:
    case Resposta::Repetir:
    case Resposta::Ignorar: return QMessageBox::AcceptRole;
    case Resposta::Cancelar:
    case Resposta::Abortar: return QMessageBox::RejectRole;
    case Resposta::Sim: return QMessageBox::YesRole;
    case Resposta::Nao: return QMessageBox::NoRole;
    }
    // Reached only for a value outside the enum's cases.
    return QMessageBox::AcceptRole;
}

void botoesEmPortugues(QDialog &d)
{
    // Relabels the first button box found; mostrarCor uses it after choosing the non-native colour
    // dialog.
    if (auto *caixa = d.findChild<QDialogButtonBox *>()) {
        if (auto *b = caixa->button(QDialogButtonBox::Ok))
            b->setText(QStringLiteral("OK"));
        if (auto *b = caixa->button(QDialogButtonBox::Cancel))
            b->setText(QStringLiteral("Cancelar"));
    }
}

} // namespace

// ---- DesktopDialogs

QMessageBox *DesktopDialogs::criarCaixa(const Mensagem &m)
{
    auto *caixa = new QMessageBox(janelaActiva());
    QWidget *dona = janelaDona();
    // The filter is added only when the owner differs from the parent; otherwise the box is left
    // where Qt puts it over its parent.
    if (dona && dona != caixa->parentWidget())
        new CentraSobre(caixa, dona);
    caixa->setWindowTitle(m.titulo);
    // Plain text: a message may quote what was typed, "<" included.
    caixa->setTextFormat(Qt::PlainText);
    caixa->setText(quebrasDeLinha(m.texto));
    switch (m.icone) {
    case Icone::Nenhum: caixa->setIcon(QMessageBox::NoIcon); break;
    case Icone::Informacao: caixa->setIcon(QMessageBox::Information); break;
    case Icone::Exclamacao: caixa->setIcon(QMessageBox::Warning); break;
    case Icone::Critico: caixa->setIcon(QMessageBox::Critical); break;
    case Icone::Pergunta: caixa->setIcon(QMessageBox::Question); break;
    }
    const QList<Resposta> respostas = respostasDe(m.botoes);
    for (Resposta r : respostas) {
        QPushButton *b = caixa->addButton(textoDe(r), papel(r));
        b->setObjectName(textoDe(r));
        // mostrarMensagem reads this property back to learn which answer was clicked; the object
        // name is the button's text.
        b->setProperty("resposta", static_cast<int>(r));
        // The first answer is the default button; Cancelar, or the only button of a one-button
        // box, is the escape button.
        if (r == respostas.first())
            caixa->setDefaultButton(b);
        if (r == Resposta::Cancelar || respostas.size() == 1)
            caixa->setEscapeButton(b);
    }
    return caixa;
}

Resposta DesktopDialogs::mostrarMensagem(const Mensagem &m)
{
    // The unique_ptr deletes the box after exec, although it also has a parent.
    std::unique_ptr<QMessageBox> caixa(criarCaixa(m));
    caixa->exec();
    const QList<Resposta> respostas = respostasDe(m.botoes);
    if (QAbstractButton *b = caixa->clickedButton()) {
        const QVariant v = b->property("resposta");
        if (v.isValid())
            return static_cast<Resposta>(v.toInt());
    }
    // When no tagged button was clicked, the answer is Cancelar if offered, else the last one,
    // e.g. Nao for Sim/Nao.
    return respostas.contains(Resposta::Cancelar) ? Resposta::Cancelar : respostas.last();
}

std::optional<QString> DesktopDialogs::mostrarPedidoTexto(const PedidoTexto &p)
{
    QInputDialog d(janelaActiva());
    d.setWindowTitle(p.titulo);
    d.setLabelText(quebrasDeLinha(p.texto));
    d.setTextValue(p.valorInicial);
    d.setOkButtonText(QStringLiteral("OK"));
    d.setCancelButtonText(QStringLiteral("Cancelar"));
    // Cancel gives nullopt, distinct from an empty accepted text.
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.textValue();
}

QString DesktopDialogs::filtroQt(const QString &filtro)
{
    // A filter with no '|' is taken as already in Qt form and returned as it is, the empty filter
    // included.
    if (!filtro.contains(QLatin1Char('|')))
        return filtro;
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList saida;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QStringList padroes = partes[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pd : padroes) {
            pd = pd.trimmed();
            if (pd == QLatin1String("*.*"))
                pd = QStringLiteral("*");
        }
        QString desc = partes[i].trimmed();
        // "Imagens (*.bmp)" already names its patterns; Qt reads them from the parentheses.
        desc.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)\\s*$")));
        saida << QStringLiteral("%1 (%2)").arg(desc, padroes.join(QLatin1Char(' ')));
    }
    return saida.join(QStringLiteral(";;"));
}

std::optional<QString> DesktopDialogs::mostrarFicheiro(const PedidoFicheiro &p, bool guardar)
{
    // No folder given means the last accepted folder of this instance; empty before any choice.
    QFileDialog d(janelaActiva(), p.titulo, p.pasta.isEmpty() ? m_ultimaPasta : p.pasta,
                  filtroQt(p.filtro));
    d.setLabelText(QFileDialog::Accept, guardar ? QStringLiteral("Guardar") : QStringLiteral("Abrir"));
    d.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    d.setLabelText(QFileDialog::LookIn, QStringLiteral("Procurar em:"));
    d.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do ficheiro:"));
    d.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo de ficheiro:"));
    if (!p.extensao.isEmpty())
        d.setDefaultSuffix(p.extensao);
    if (guardar) {
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        // Qt's own overwrite prompt is off; the question below asks instead, and only when
        // confirmarSubstituir is set.
        d.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        d.setFileMode(QFileDialog::ExistingFile);
    }
    if (!p.nome.isEmpty())
        d.selectFile(p.nome);
    // A refused overwrite reopens the same dialog; only cancelling or an accepted file leaves the
    // loop.
    for (;;) {
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return std::nullopt;
        const QString escolhido = d.selectedFiles().first();
        if (guardar && p.confirmarSubstituir && QFileInfo::exists(escolhido)
            && mensagem(QStringLiteral("O ficheiro '%1' já existe.\nDeseja substituí-lo?")
                            .arg(QDir::toNativeSeparators(escolhido)),
                        p.titulo, Icone::Pergunta, Botoes::SimNao)
                   != Resposta::Sim)
            continue;
        // The remembered folder changes only on an accepted file.
        m_ultimaPasta = QFileInfo(escolhido).absolutePath();
        return escolhido;
    }
}

std::optional<QString> DesktopDialogs::mostrarAbrir(const PedidoFicheiro &p)
{
    return mostrarFicheiro(p, false);
}

std::optional<QString> DesktopDialogs::mostrarGuardar(const PedidoFicheiro &p)
{
    return mostrarFicheiro(p, true);
}

std::optional<QString> DesktopDialogs::mostrarImpressoras(const QStringList &impressoras,
                                                          const QString &actual,
                                                          const QString &titulo)
{
    // An empty list asks impressorasDisponiveis; if that is empty too, a message is shown and no
    // dialog opens.
    const QStringList lista = impressoras.isEmpty() ? impressorasDisponiveis() : impressoras;
    if (lista.isEmpty()) {
        mensagem(QStringLiteral("Não foi detectada nenhuma impressora instalada."), titulo,
                 Icone::Exclamacao);
        return std::nullopt;
    }
    QInputDialog d(janelaActiva());
    d.setWindowTitle(titulo);
    d.setLabelText(QStringLiteral("Impressora:"));
    d.setComboBoxItems(lista);
    d.setComboBoxEditable(false);
    // The current printer is preselected only when listed; otherwise the first item is.
    if (lista.contains(actual))
        d.setTextValue(actual);
    d.setOkButtonText(QStringLiteral("OK"));
    d.setCancelButtonText(QStringLiteral("Cancelar"));
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.textValue();
}

std::optional<QColor> DesktopDialogs::mostrarCor(const QColor &inicial, const QString &titulo)
{
    // An invalid initial colour starts the dialog at white.
    QColorDialog d(inicial.isValid() ? inicial : QColor(Qt::white), janelaActiva());
    d.setWindowTitle(titulo);
    d.setOption(QColorDialog::DontUseNativeDialog);
    botoesEmPortugues(d);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.selectedColor();
}

void usarDialogsDesktop()
{
    setDialogsPadrao([]() -> Dialogs * {
        // The function-local static is created on the first call of the factory and the same
        // instance is returned on every call.
        static DesktopDialogs desktop;
        return &desktop;
    });
}

std::optional<EscolhaImpressao> DesktopDialogs::mostrarImpressao(const PedidoImpressao &p)
{
    // Unlike mostrarImpressoras, an empty list shows no message; the combo is then empty and OK
    // gives nullopt by the test below.
    const QStringList lista = p.impressoras.isEmpty() ? impressorasDisponiveis() : p.impressoras;
    QDialog d(janelaActiva());
    d.setWindowTitle(p.titulo);
    auto *f = new QFormLayout(&d);
    auto *impressora = new QComboBox(&d);
    impressora->addItems(lista);
    if (lista.contains(p.actual))
        impressora->setCurrentText(p.actual);
    f->addRow(QStringLiteral("Impressora:"), impressora);
    auto *todas = new QRadioButton(QStringLiteral("Todas as páginas"), &d);
    auto *intervalo = new QRadioButton(QStringLiteral("Páginas:"), &d);
    todas->setChecked(true);
    auto *de = new QSpinBox(&d);
    auto *ate = new QSpinBox(&d);
    // Both boxes share the range minimo..maximo; the first starts at minimo and the second at
    // maximo.
    for (QSpinBox *s : {de, ate})
        s->setRange(p.minimo, p.maximo);
    de->setValue(p.minimo);
    ate->setValue(p.maximo);
    f->addRow(todas);
    auto *linha = new QHBoxLayout;
    linha->addWidget(intervalo);
    linha->addWidget(de);
    linha->addWidget(new QLabel(QStringLiteral("a"), &d));
    linha->addWidget(ate);
    f->addRow(linha);
    auto *copias = new QSpinBox(&d);
    // Setting the range lifts the default value to 1, the starting number of copies.
    copias->setRange(1, 999);
    f->addRow(QStringLiteral("Cópias:"), copias);
    auto *botoes = new QDialogButtonBox(&d);
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    f->addRow(botoes);
    if (d.exec() != QDialog::Accepted || impressora->currentText().isEmpty())
        return std::nullopt;
    EscolhaImpressao e;
    e.impressora = impressora->currentText();
    // intervalo is true only with the "Páginas:" choice; primeira and ultima are returned with
    // either choice.
    e.intervalo = intervalo->isChecked();
    e.primeira = de->value();
    e.ultima = ate->value();
    e.copias = copias->value();
    return e;
}
