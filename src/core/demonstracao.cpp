/*
 * Fills a demonstration program folder with config.sys from a fixed set of settings, Varnomes.txt
 * from the free-variable names, and drawn portraits as photos for the first six rows of the
 * processes and clients tables. Each file is written only when it is absent, so repeated calls
 * leave earlier or edited files alone. The first failure stops the work and puts its reason in
 * erro. Portraits come from retrato, which draws one figure whose colours follow a counter.
 */
#include "core/demonstracao.h"

#include "core/dadosconfig.h"
#include "core/programa.h"
#include "platform/caminhos.h"
#include "platform/cp1252.h"
#include "platform/database.h"
#include "platform/fotos.h"
#include "platform/imagens.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

namespace {

// Puts the reason in erro when the caller gave one and always returns false, so callers can write
// return falha(...).
bool falha(QString *erro, const QString &texto)
{
    if (erro)
        *erro = texto;
    return false;
}

// The demonstration settings, set over the defaults of DadosConfig.
DadosConfig configuracao()
{
    DadosConfig d;
    d.Logotipo = true;
    d.Rebordo = true;
    d.RebordoConta = 9;
    d.RebordoPasso = 6;
    d.CópiasPagela = 50;
    d.ContaPáginas = true;
    d.PrazoExumação = 5;
    d.EmitirExumação = 2;
    d.Concelho = QStringLiteral("Viana do Castelo");
    d.Distrito = QStringLiteral("Viana do Castel"); // its field holds 15 characters
    d.NecrologiaNome = QStringLiteral("Necrologia.html");
    d.MissasNome = QStringLiteral("Missas.html");
    d.NoticiasNome = QStringLiteral("noticias.html");
    d.Email1 = QStringLiteral("necrologia@jornal-exemplo.pt");
    d.Email2 = QStringLiteral("avisos@radio-exemplo.pt");
    d.Email3 = QStringLiteral("redaccao@semanario-exemplo.pt");
    d.marcaGravacao();
    return d;
}

// Written to Varnomes.txt one per line, in this order.
const char *const kVariaveis[] = {
    "Igreja da missa", "Padre", "Coro", "Flores", "Urna", "Transporte", "Carro funerário", "Livro de condolências",
    "Pagela", "Jornal", "Rádio", "Sala de velório", "Hora de saída", "Cremação", "Notas", "Referência interna",
};

// A head-and-shoulders outline on a soft background, in colours picked by `n`.
QImage retrato(int n)
{
    // Six background and six clothing colours; n % 6 picks both, so n = 7 uses the second of each.
    static const QColor fundos[] = {QColor(176, 196, 222), QColor(205, 192, 176), QColor(188, 210, 190),
                                    QColor(214, 196, 214), QColor(200, 200, 200), QColor(222, 206, 170)};
    static const QColor roupas[] = {QColor(60, 60, 70), QColor(90, 60, 50), QColor(40, 70, 90),
                                    QColor(80, 80, 80), QColor(110, 70, 90), QColor(50, 80, 60)};
    QImage img(240, 300, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 300);
    g.setColorAt(0, fundos[n % 6].lighter(115));
    g.setColorAt(1, fundos[n % 6].darker(110));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(roupas[n % 6]);
    QPainterPath ombros;
    ombros.moveTo(20, 300);
    ombros.cubicTo(30, 215, 80, 200, 120, 200);
    ombros.cubicTo(160, 200, 210, 215, 220, 300);
    ombros.closeSubpath();
    p.drawPath(ombros);
    // The skin darkens in four steps: n % 4 gives factors 100, 108, 116 and 124, and darker(100)
    // keeps the colour unchanged.
    p.setBrush(QColor(228, 196, 170).darker(100 + 8 * (n % 4)));
    p.drawRect(104, 160, 32, 50);
    p.drawEllipse(QPointF(120, 120), 46, 56);
    // The hair colour follows n % 3 and n % 2, so it repeats every six portraits.
    p.setBrush(QColor(70 + 30 * (n % 3), 55 + 20 * (n % 2), 40));
    // Angles are in sixteenths of a degree: a 180° chord across the top of the head.
    p.drawChord(QRectF(72, 58, 96, 84), 0, 180 * 16);
    return img;
}

bool gravarFotos(Database &bd, const QString &tabela, TipoFoto tipo, int primeiro, const QString &pasta, QString *erro)
{
    // Only the six lowest codes get photos.
    Statement st = bd.prepare(QStringLiteral("SELECT Código FROM %1 ORDER BY Código LIMIT 6").arg(tabela));
    int n = primeiro;
    while (st.step()) {
        const auto caminho = Fotos::caminhoFoto(tipo, st.column(0).toString(), pasta);
        // Rows with no photo path and photos already on disk are skipped without using a colour
        // number, so n counts only the portraits written.
        if (!caminho || QFileInfo::exists(*caminho))
            continue;
        // The photo's folder is made first so that the save can create the file.
        QDir().mkpath(QFileInfo(*caminho).absolutePath());
        // Photos are JPEG under their ".bmp" names, as the program writes them.
        QString razao;
        // n starts at primeiro: processes from 0 and clients from 3, so the two sets start on
        // different colours.
        if (!gravarImagem(retrato(n++), {*caminho, FormatoImagem::Jpeg, 90}, &razao))
            return falha(erro, razao);
    }
    return true;
}

} // namespace

bool Demonstracao::escreverFicheiros(const QString &pasta, QString *erro)
{
    const QString config = DadosConfig::caminhoFicheiro(pasta);
    QString e;
    // An existing config.sys is kept; the demonstration settings go only into a folder without
    // one.
    if (!QFileInfo::exists(config) && !configuracao().gravar(config, &e))
        return falha(erro, e);

    const QString varnomes = Caminhos::naPasta(pasta, QStringLiteral("Varnomes.txt"));
    if (!QFileInfo::exists(varnomes)) {
        QString texto;
        for (const char *v : kVariaveis)
            texto += QString::fromUtf8(v) + QStringLiteral("\r\n");
        QSaveFile f(varnomes);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves no partial file.
        if (!f.open(QIODevice::WriteOnly) || f.write(Cp1252::codifica(texto)) < 0 || !f.commit())
            return falha(erro, QStringLiteral("Não foi possível gravar '%1': %2").arg(varnomes, f.errorString()));
    }

    try {
        auto funeraria = Database::open(Caminhos::naPasta(pasta, FicheiroBD::Funeraria));
        auto comum = Database::open(Caminhos::naPasta(pasta, FicheiroBD::Comum));
        // && stops at the first failure, so client photos are not written when a process photo
        // fails.
        return gravarFotos(*funeraria, QStringLiteral("Defuntos"), TipoFoto::Defunto, 0, pasta, erro)
               && gravarFotos(*comum, QStringLiteral("Clientes"), TipoFoto::Cliente, 3, pasta, erro);
    } catch (const DbError &ex) {
        // Errors from opening or reading either database become the error text and do not escape
        // to the caller.
        return falha(erro, QStringLiteral("Não foi possível ler as bases de dados de demonstração: %1").arg(ex.texto()));
    }
}
