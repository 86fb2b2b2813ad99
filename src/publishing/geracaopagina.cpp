/*
 * Generates the publishing page and its files. `gerar` first checks the codes, the page name and
 * the three template files. It then reads each process through one prepared statement reused per
 * code, and builds a block for each process found, with its text from `lerTextoSimples` and its
 * photo, all held in memory. Only after the loop does it write the blocks file, the photos, the
 * fixed pictures and the page through `escrever`, and last it deletes the other files of the web
 * folder. Every failure is thrown as FalhaGeracao or DbError and caught at the end, so `gerar`
 * returns a Resultado with the number, reason and log lines.
 */
#include "publishing/geracaopagina.h"

#include "documents/rtf.h"
#include "platform/caminhos.h"
#include "platform/cp1252.h"
#include "platform/database.h"
#include "platform/fotos.h"
#include "publishing/modeloaviso.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSet>

#include <filesystem>

namespace {
// A failure of the run, with its number and reason.
struct FalhaGeracao {
    // This is 0 for the two checks on the input; otherwise it is one of the numbers thrown below
    // (52, 53, 62, 75, 76).
    int numero;
    QString motivo;
};

QByteArray lerFicheiro(const QString &pasta, const QString &nome, bool *existe)
{
    QFile f(Caminhos::naPasta(pasta, nome));
    *existe = f.open(QIODevice::ReadOnly);
    return *existe ? f.readAll() : QByteArray();
}

// A temporary file beside the target, renamed over it: a reader never meets half a file, and a
// failure leaves the old one. Not flushed to the disk one by one: a page holds hundreds of photos.
void escrever(const QString &caminho, const QByteArray &dados)
{
    const QFileInfo alvo(caminho);
    // The temporary file sits in the target's folder, named with a leading dot and ".novo":
    // web/D12.jpg is written as web/.D12.jpg.novo.
    const QString temporario = alvo.dir().filePath(QStringLiteral(".") + alvo.fileName() + QStringLiteral(".novo"));
    QFile f(temporario);
    // A short write counts as a failure; the error text is taken before close.
    const bool escrito = f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size() && f.flush();
    const QString erro = f.errorString();
    f.close();
    std::error_code ec;
    if (escrito)
        std::filesystem::rename(QFile::encodeName(temporario).toStdString(), QFile::encodeName(caminho).toStdString(), ec);
    // On either failure the temporary file is removed and the target keeps its old content. The
    // reason given is the rename's when the write succeeded, else the file's.
    if (!escrito || ec) {
        QFile::remove(temporario);
        throw FalhaGeracao{75, QStringLiteral("Não foi possível escrever o ficheiro %1: %2")
                                   .arg(QDir::toNativeSeparators(caminho), escrito ? QString::fromStdString(ec.message()) : erro)};
    }
}

bool ehJpeg(const QByteArray &b)
{
    // Only the first three bytes are checked, and the data must be longer than three bytes, so a
    // 3-byte file is not taken as JPEG.
    return b.size() > 3 && uchar(b[0]) == 0xFF && uchar(b[1]) == 0xD8 && uchar(b[2]) == 0xFF;
}

// A page name is one file of the web folder.
bool nomeValido(const QString &nome)
{
    // Refuses an empty name, ".", "..", and any name with a path separator, a character Windows
    // forbids, or a control character, so the page always lands in the web folder: "../x.htm" and
    // "a:b" both fail.
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") &&
           !nome.contains(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")));
}
} // namespace

const QStringList &ImagensPagina::todas()
{
    // SemFoto is listed too, so it is copied even when every process has a photo.
    static const QStringList l{QStringLiteral("necrol0.gif"), QStringLiteral("necrol1.gif"),
                               QStringLiteral("line_c_lace.gif"), SemFoto};
    return l;
}

std::optional<QString> GeracaoPagina::lerTextoSimples(const QString &caminho, QString *erro)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = f.errorString();
        return std::nullopt;
    }
    const QByteArray b = f.readAll();
    QString t;
    // RTF is recognised on the trimmed bytes, so blanks before the header do not hide it; the
    // reader still gets the untrimmed bytes.
    if (Rtf::pareceRtf(b.trimmed())) {
        QString porque;
        if (!Rtf::texto(b, &t, &porque)) {
            *erro = QStringLiteral("não pôde ser lido (%1)").arg(porque);
            return std::nullopt;
        }
    } else {
        t = Cp1252::descodificaTexto(b);
    }
    // Only trailing line ends are dropped: "Paz\r\n\r\n" gives "Paz", while inner line ends and
    // trailing spaces stay.
    while (t.endsWith(u'\n') || t.endsWith(u'\r'))
        t.chop(1);
    return t;
}

// The page name is trimmed here, so `nomeValido` and the written file use the trimmed name.
GeracaoPagina::GeracaoPagina(TipoPublicacao tipo, const QString &pastaDados, Database &bd, const QString &nomePagina)
    : m_dif(diferencas(tipo)), m_pasta(pastaDados), m_bd(bd), m_nomePagina(nomePagina.trimmed())
{
}

QString GeracaoPagina::pastaWeb() const
{
    return Caminhos::naPasta(m_pasta, QStringLiteral("web"));
}

GeracaoPagina::Resultado GeracaoPagina::gerar(const QStringList &codigos)
{
    Resultado r;
    auto regista = [&](const QString &l) { r.registo << l; };
    try {
        // Everything that can refuse the run is checked before anything is written.
        if (codigos.isEmpty())
            throw FalhaGeracao{0, QStringLiteral("Não há nenhum defunto seleccionado: marque as linhas a publicar.")};
        if (!nomeValido(m_nomePagina))
            throw FalhaGeracao{0, QStringLiteral("O nome da página (\"%1\") não serve para um ficheiro: corrija-o nas configurações.").arg(m_nomePagina)};
        bool existe = false;
        const QByteArray modelo = lerFicheiro(m_pasta, m_dif.modeloBloco, &existe);
        if (!existe)
            throw FalhaGeracao{52, QStringLiteral("Falta o modelo %1 na pasta do programa.").arg(m_dif.modeloBloco)};
        // The template's warnings are logged but do not stop the run; only having too few items
        // does.
        const ItensModelo itens = LerItensModelo(Cp1252::descodificaTexto(modelo), m_dif.itensBloco);
        for (const QString &a : itens.avisos)
            regista(QStringLiteral("Modelo %1: %2.").arg(m_dif.modeloBloco, a));
        // For example, `itensBloco` 5 with a template giving 4 stops here with 62.
        if (itens.itens.size() < m_dif.itensBloco)
            throw FalhaGeracao{62, QStringLiteral("O modelo %1 tem só %2 itens; um bloco precisa de %3.")
                                       .arg(m_dif.modeloBloco).arg(itens.itens.size()).arg(m_dif.itensBloco)};
        const QByteArray inicio = lerFicheiro(m_pasta, m_dif.inicioPagina, &existe);
        if (!existe)
            throw FalhaGeracao{53, QStringLiteral("Falta o início da página, %1, na pasta do programa.").arg(m_dif.inicioPagina)};
        const QByteArray fim = lerFicheiro(m_pasta, m_dif.fimPagina, &existe);
        if (!existe)
            throw FalhaGeracao{53, QStringLiteral("Falta o fim da página, %1, na pasta do programa.").arg(m_dif.fimPagina)};

        Statement st = m_bd.prepare(QStringLiteral("SELECT * FROM Defuntos WHERE Código = ?"));
        QStringList linhas;
        QHash<QString, QByteArray> fotos; // file name in the web folder -> JPEG bytes
        QSet<QString> semFoto;
        // Each code adds an equal share: 4 codes give 25, 50, 75 and 100. Codes that are not found
        // still advance the bar.
        const double passo = 100.0 / codigos.size();
        double total = 0;
        for (const QString &codigo : codigos) {
            QString oracao;
            // The one statement is reset before each new binding.
            st.reset();
            st.bind(1, codigo);
            if (!st.step()) {
                regista(QStringLiteral("O processo %1 não existe: ficou de fora.").arg(codigo));
            } else {
                QVariantMap linha;
                // Column names are lowered, and `d.campo` lowers the asked name too, so fields are
                // found regardless of case. A missing field gives an invalid QVariant, which reads
                // as empty text.
                for (int c = 0; c < st.columnCount(); ++c)
                    linha.insert(st.columnName(c).toLower(), st.column(c));
                DadosBloco d;
                // `d.campo` refers to this iteration's `linha`, so `d` must not outlive the block
                // built below.
                d.campo = [&linha](const char *campo) { return linha.value(QString::fromUtf8(campo).toLower()); };
                // The text of this process only: an empty field gives an empty text.
                const QString ficheiroTexto = d.campo(m_dif.campoTexto.toUtf8().constData()).toString().trimmed();
                if (!ficheiroTexto.isEmpty()) {
                    const auto caminho = Caminhos::resolverCaminho(ficheiroTexto, m_pasta);
                    QString erro;
                    std::optional<QString> texto;
                    // A path that cannot be resolved is logged as "não existe".
                    if (!caminho)
                        erro = QStringLiteral("não existe");
                    else
                        texto = lerTextoSimples(*caminho, &erro);
                    // When the text fails, the reason is logged and the block is still built
                    // without text.
                    if (texto)
                        d.oracao = *texto;
                    else
                        regista(QStringLiteral("Processo %1: o texto %2 %3; o aviso saiu sem texto.").arg(codigo, ficheiroTexto, erro));
                }
                // The photo, by its content: JPEG as it is, any other picture converted.
                d.foto = ImagensPagina::SemFoto;
                // Only codes that Fotos accepts get a photo name; the rest keep SemFoto.
                if (Fotos::codigoValido(codigo)) {
                    const QString nomeWeb = QStringLiteral("D%1.jpg").arg(codigo);
                    // A repeated code reuses the bytes already held, and a code whose photo failed
                    // once is in `semFoto`, so it is not looked up again.
                    if (fotos.contains(nomeWeb)) {
                        d.foto = nomeWeb;
                    } else if (!semFoto.contains(codigo)) {
                        const auto origem = Fotos::encontrarFoto(TipoFoto::Defunto, codigo, m_pasta);
                        if (origem) {
                            QFile f(*origem);
                            QByteArray b = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                            if (!ehJpeg(b)) {
                                QString erro;
                                const QImage img = lerImagem(*origem, &erro);
                                b.clear();
                                if (img.isNull()) {
                                    regista(QStringLiteral("Processo %1: a fotografia não é uma imagem que se leia; o aviso saiu sem ela.").arg(codigo));
                                } else {
                                    QBuffer buf(&b);
                                    buf.open(QIODevice::WriteOnly);
                                    QImageWriter w(&buf, "jpg");
                                    w.setQuality(90);
                                    // Converted to RGB32 before writing, since JPEG holds no
                                    // alpha; quality is 90.
                                    w.write(img.convertToFormat(QImage::Format_RGB32));
                                }
                            }
                            // Empty bytes, from a file that would not open or an image that could
                            // not be read, leave SemFoto in place.
                            if (!b.isEmpty()) {
                                fotos.insert(nomeWeb, b);
                                d.foto = nomeWeb;
                            }
                        }
                        if (d.foto != nomeWeb)
                            semFoto.insert(codigo);
                    }
                }
                const QStringList bloco = m_dif.tipo == TipoPublicacao::Necrologia ? GeraBlocoNecrologia(itens.itens, d)
                                                                                    : GeraBlocoMissas(itens.itens, d);
                linhas << bloco;
                ++r.blocos;
                // `oracao` is set only for a process that was found; a missing one reports empty
                // text.
                oracao = d.oracao;
            }
            total += passo;
            if (m_progresso)
                m_progresso(int(total), oracao);
        }
        // No blocks give an empty blocks file and a page of head and tail only; otherwise
        // CodificaPagina gets the lines joined by \n with a closing one.
        const QByteArray blocos = linhas.isEmpty() ? QByteArray() : CodificaPagina(linhas.join(u'\n') + u'\n');

        // Writing: the blocks file, then the web folder; the old page stays until it is replaced.
        escrever(Caminhos::naPasta(m_pasta, m_dif.ficheiroBlocos), blocos);
        const QString web = pastaWeb();
        // `mkpath` also succeeds when the folder already exists.
        if (!QDir().mkpath(web))
            throw FalhaGeracao{76, QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(web))};
        QSet<QString> feitos;
        // Photos come first, then the fixed pictures, and the page last, so the page is written
        // only once what it names is in place.
        for (auto it = fotos.cbegin(); it != fotos.cend(); ++it) {
            escrever(QDir(web).filePath(it.key()), it.value());
            feitos.insert(it.key());
        }
        for (const QString &imagem : ImagensPagina::todas()) {
            const QByteArray b = lerFicheiro(m_pasta, imagem, &existe);
            if (!existe) {
                // A missing picture is logged and skipped, not fatal.
                regista(QStringLiteral("Falta a imagem %1 na pasta do programa; a página mostra-a em branco.").arg(imagem));
                continue;
            }
            escrever(QDir(web).filePath(imagem), b);
            feitos.insert(imagem);
        }
        // Set before writing, so a failure of this write still leaves the path in the result.
        r.pagina = QDir(web).filePath(m_nomePagina);
        escrever(r.pagina, inicio + blocos + fim);
        feitos.insert(m_nomePagina);
        // What an earlier run left and this one did not write goes now.
        for (const QFileInfo &fi : QDir(web).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (!feitos.contains(fi.fileName()))
                QFile::remove(fi.filePath());
        if (m_progresso)
            m_progresso(100, QString());
        regista(QStringLiteral("%1: %2 avisos na página %3.").arg(m_dif.textoRegisto).arg(r.blocos).arg(m_nomePagina));
        r.ok = true;
    } catch (const FalhaGeracao &f) {
        // `r.ok` stays false, and lines logged before the failure stay in `registo`.
        r.numero = f.numero;
        r.motivo = f.motivo;
        regista(f.motivo);
    } catch (const DbError &e) {
        // A DbError from `prepare` or `step` gives its own number and text.
        r.numero = e.numero();
        r.motivo = e.texto();
        regista(r.motivo);
    }
    return r;
}
