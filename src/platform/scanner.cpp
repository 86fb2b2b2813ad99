/*
 * Drives SANE for the Scanner calls, and each public call opens a Sessao so that SANE is
 * initialised and exited around that one use. digitalizar picks the device name (the one given,
 * the one chosen on this workstation, or the first listed), opens it under an Aparelho guard,
 * applies the colour and resolution options, then repeats sane_start and lerQuadro until the last
 * frame or a third frame. It refuses frames in a depth or format it cannot read, and any count of
 * separate colour passes other than three. montar then builds a QImage from one interleaved frame
 * or three single-colour frames, and only a finished scan marks the Aparelho so that its
 * destructor skips the wait.
 */
#include "platform/scanner.h"

#include <QByteArray>
#include <QSettings>
#include <QThread>
#include <cstring>
#include <memory>
#include <sane/sane.h>
#include <sane/saneopts.h>

namespace {

// Maps each SANE status the program expects to a Portuguese reason; any other status falls through
// to a text with its number and SANE's own wording.
QString motivo(SANE_Status estado)
{
    switch (estado) {
    case SANE_STATUS_GOOD: return QStringLiteral("sem erro");
    case SANE_STATUS_UNSUPPORTED: return QStringLiteral("operação não suportada pelo aparelho");
    case SANE_STATUS_CANCELLED: return QStringLiteral("digitalização cancelada");
    case SANE_STATUS_DEVICE_BUSY: return QStringLiteral("o digitalizador está ocupado");
    case SANE_STATUS_INVAL: return QStringLiteral("pedido inválido");
    case SANE_STATUS_EOF: return QStringLiteral("não há mais dados");
    case SANE_STATUS_JAMMED: return QStringLiteral("o papel encravou");
    case SANE_STATUS_NO_DOCS: return QStringLiteral("não há documentos no alimentador");
    case SANE_STATUS_COVER_OPEN: return QStringLiteral("a tampa do digitalizador está aberta");
    case SANE_STATUS_IO_ERROR: return QStringLiteral("erro de comunicação com o digitalizador");
    case SANE_STATUS_NO_MEM: return QStringLiteral("memória insuficiente");
    case SANE_STATUS_ACCESS_DENIED: return QStringLiteral("acesso recusado ao digitalizador");
    default: break;
    }
    return QStringLiteral("erro %1 (%2)").arg(int(estado)).arg(QString::fromLocal8Bit(sane_strstatus(estado)));
}

// The reason listar gives when SANE answers well but lists no device.
const QString SemScanner = QStringLiteral("Não foi encontrado nenhum digitalizador.\n"
                                          "Verifique se está ligado e instalado neste computador.");

// SANE started for one use and ended with it, whatever way the use ends.
class Sessao {
public:
    // The status is kept so that sane_exit runs only after a successful sane_init, and so that
    // ok() can say why the start failed.
    Sessao() { m_estado = sane_init(nullptr, nullptr); }
    ~Sessao()
    {
        if (m_estado == SANE_STATUS_GOOD)
            sane_exit();
    }
    Sessao(const Sessao &) = delete;
    Sessao &operator=(const Sessao &) = delete;
    // Fills erro only on failure and only when a place for it was given; answers whether SANE
    // started.
    bool ok(QString *erro) const
    {
        if (m_estado != SANE_STATUS_GOOD && erro)
            *erro = QStringLiteral("Não foi possível iniciar o acesso aos digitalizadores: %1.").arg(motivo(m_estado));
        return m_estado == SANE_STATUS_GOOD;
    }

private:
    SANE_Status m_estado;
};

// An open device, cancelled and closed at the end.
class Aparelho {
public:
    // Takes over a handle from sane_open; the destructor cancels and closes it whichever way
    // digitalizar returns.
    explicit Aparelho(SANE_Handle h) : m_h(h) {}
    ~Aparelho()
    {
        // Backends that read in a thread of their own (SANE's test backend among them) stop it
        // with an asynchronous cancel; cancelling the instant a scan failed can catch that thread
        // inside the allocator and hang the program for good. A moment's wait lets it finish
        // what it was writing: long enough for a busy computer, and spent only when a scan failed.
        if (!m_completo)
            QThread::msleep(300);
        sane_cancel(m_h);
        sane_close(m_h);
    }
    Aparelho(const Aparelho &) = delete;
    Aparelho &operator=(const Aparelho &) = delete;
    // Called once every frame has arrived in a readable format, so the destructor skips its 300 ms
    // wait.
    void completo() { m_completo = true; }

private:
    SANE_Handle m_h;
    bool m_completo = false;
};

// Needs a live Sessao. Each device becomes its SANE name plus its vendor, model and type joined by
// spaces, leaving out null or empty parts; SANE_FALSE asks for network devices as well as local
// ones.
QList<DispositivoScanner> listar(QString *erro)
{
    const SANE_Device **lista = nullptr;
    const SANE_Status estado = sane_get_devices(&lista, SANE_FALSE);
    QList<DispositivoScanner> resultado;
    if (estado != SANE_STATUS_GOOD) {
        if (erro)
            *erro = QStringLiteral("Não foi possível procurar os digitalizadores: %1.").arg(motivo(estado));
        return resultado;
    }
    // The device list ends with a null entry; a null list counts as empty.
    for (int i = 0; lista && lista[i]; ++i) {
        const SANE_Device *d = lista[i];
        QStringList partes;
        for (const char *p : {d->vendor, d->model, d->type})
            if (p && *p)
                partes << QString::fromLocal8Bit(p);
        resultado.append({QString::fromLocal8Bit(d->name), partes.join(u' ')});
    }
    // A good status with no devices still puts the no-scanner text in erro.
    if (resultado.isEmpty() && erro)
        *erro = SemScanner;
    return resultado;
}

// Sets an option by its well-known name when the device has it and lets it be set; a device
// without it keeps its own value.
void definirOpcao(SANE_Handle h, const char *nome, const std::function<bool(const SANE_Option_Descriptor *, void *)> &valor)
{
    // Option 0 holds the number of options, so descriptors are searched from 1 up to that count.
    SANE_Int total = 0;
    if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &total, nullptr) != SANE_STATUS_GOOD)
        return;
    for (SANE_Int i = 1; i < total; ++i) {
        const SANE_Option_Descriptor *o = sane_get_option_descriptor(h, i);
        if (!o || !o->name || std::strcmp(o->name, nome) != 0)
            continue;
        // An inactive or read-only option ends the search, and the device keeps its own value.
        if (!SANE_OPTION_IS_ACTIVE(o->cap) || !SANE_OPTION_IS_SETTABLE(o->cap))
            return;
        // At least one SANE_Word long, so an int or fixed write stays inside it, and zeroed, so a
        // copied string is terminated.
        QByteArray buffer(qMax<int>(o->size, int(sizeof(SANE_Word))), '\0');
        // The callback fills the buffer, or answers false to leave the option alone; the result of
        // the set is not checked.
        if (valor(o, buffer.data()))
            sane_control_option(h, i, SANE_ACTION_SET_VALUE, buffer.data(), nullptr);
        return;
    }
}

void aplicarOpcoes(SANE_Handle h, const Scanner::Opcoes &opcoes)
{
    // Scan mode is set only when the device offers a string list that holds the colour or grey
    // name asked for.
    definirOpcao(h, SANE_NAME_SCAN_MODE, [&](const SANE_Option_Descriptor *o, void *v) {
        if (o->type != SANE_TYPE_STRING || o->constraint_type != SANE_CONSTRAINT_STRING_LIST)
            return false;
        const char *pedido = opcoes.cor ? SANE_VALUE_SCAN_MODE_COLOR : SANE_VALUE_SCAN_MODE_GRAY;
        for (const SANE_String_Const *s = o->constraint.string_list; s && *s; ++s)
            if (std::strcmp(*s, pedido) == 0 && int(std::strlen(pedido)) < o->size) {
                std::strcpy(static_cast<char *>(v), pedido);
                return true;
            }
        return false;
    });
    // A resolution of 0 or less keeps the device's own.
    if (opcoes.resolucao <= 0)
        return;
    definirOpcao(h, SANE_NAME_SCAN_RESOLUTION, [&](const SANE_Option_Descriptor *o, void *v) {
        // An integer option takes the number as it is, a fixed-point option takes it through
        // SANE_FIX, and any other type is left alone.
        if (o->type == SANE_TYPE_INT)
            *static_cast<SANE_Word *>(v) = opcoes.resolucao;
        else if (o->type == SANE_TYPE_FIXED)
            *static_cast<SANE_Word *>(v) = SANE_FIX(opcoes.resolucao);
        else
            return false;
        return true;
    });
}

// One sample of a line as an 8-bit value.
inline int amostra(const uchar *linha, int indice, int profundidade)
{
    // A 16-bit sample keeps its high byte, so 0xABCD becomes 0xAB.
    if (profundidade == 16) {
        quint16 v;
        std::memcpy(&v, linha + 2 * indice, 2); // SANE gives 16-bit samples in the host's order
        return v >> 8;
    }
    // 1-bit samples are packed eight to a byte, high bit first: sample 10 is bit 0x20 of byte 1.
    if (profundidade == 1) // a set bit is black
        return (linha[indice / 8] & (0x80 >> (indice % 8))) ? 0 : 255;
    // An 8-bit sample is used as it is.
    return linha[indice];
}

// One frame: its SANE parameters and all its bytes.
struct Quadro {
    SANE_Parameters p{};
    QByteArray dados;
};

// Reads one frame whole. An empty text when it came in, else the reason it stopped.
QString lerQuadro(SANE_Handle h, Quadro &q, const Scanner::Opcoes &opcoes, int quadro)
{
    // Parameters are read after sane_start, before any data, and they size the reserve and the
    // progress share.
    SANE_Status estado = sane_get_parameters(h, &q.p);
    if (estado != SANE_STATUS_GOOD)
        return motivo(estado);
    // Grey or RGB comes in one frame, separate colours in three, which scales the progress share.
    const int quadros = q.p.format == SANE_FRAME_GRAY || q.p.format == SANE_FRAME_RGB ? 1 : 3;
    // When SANE does not know the line count (lines <= 0), nothing is reserved and no progress is
    // reported.
    const qint64 esperado = q.p.lines > 0 ? qint64(q.p.lines) * q.p.bytes_per_line : 0;
    if (esperado > 0)
        q.dados.reserve(esperado);
    // Reads in 64 KiB blocks until SANE_STATUS_EOF ends the frame; any other status returns its
    // reason.
    QByteArray bloco(64 * 1024, '\0');
    for (;;) {
        SANE_Int lidos = 0;
        estado = sane_read(h, reinterpret_cast<SANE_Byte *>(bloco.data()), SANE_Int(bloco.size()), &lidos);
        if (estado == SANE_STATUS_EOF)
            return {};
        if (estado != SANE_STATUS_GOOD)
            return motivo(estado);
        q.dados.append(bloco.constData(), lidos);
        if (opcoes.progresso && esperado > 0) {
            // Earlier frames count as full. For the second of three frames of 1,000 bytes with 500
            // read: 100*(1*1000+500)/(3*1000) = 50. The share is capped at 100, and a false from
            // the callback stops with the cancelled reason.
            const int parte = int((100 * (quadro * esperado + q.dados.size())) / (quadros * esperado));
            if (!opcoes.progresso(qMin(parte, 100)))
                return motivo(SANE_STATUS_CANCELLED);
        }
    }
}

// Needs a non-empty list whose frames share the first frame's width and bytes per line. The height
// is the fewest whole lines any frame holds, so a short frame shortens the image instead of being
// read past its end.
QImage montar(const QList<Quadro> &quadros)
{
    const SANE_Parameters &p = quadros.first().p;
    const int largura = p.pixels_per_line;
    const int bpl = p.bytes_per_line;
    if (largura <= 0 || bpl <= 0)
        return {};
    int linhas = int(quadros.first().dados.size() / bpl);
    for (const Quadro &q : quadros)
        linhas = qMin<int>(linhas, int(q.dados.size() / bpl));
    if (linhas <= 0)
        return {};

    const bool cinza = p.format == SANE_FRAME_GRAY;
    // Grey keeps one byte per pixel; every other format becomes 24-bit RGB.
    QImage img(largura, linhas, cinza ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (img.isNull())
        return {};
    for (int y = 0; y < linhas; ++y) {
        uchar *destino = img.scanLine(y);
        // A single frame is grey or interleaved RGB, so each sample maps straight to one output
        // byte.
        if (quadros.size() == 1) {
            const auto *linha = reinterpret_cast<const uchar *>(quadros.first().dados.constData()) + qint64(y) * bpl;
            const int porPixel = cinza ? 1 : 3;
            for (int x = 0; x < largura * porPixel; ++x)
                destino[x] = uchar(amostra(linha, x, p.depth));
        } else {
            // Three passes, one colour each.
            for (const Quadro &q : quadros) {
                // Each colour frame writes its channel into every third byte; a frame that is
                // neither red nor green is taken as blue.
                const int canal = q.p.format == SANE_FRAME_RED ? 0 : q.p.format == SANE_FRAME_GREEN ? 1 : 2;
                const auto *linha = reinterpret_cast<const uchar *>(q.dados.constData()) + qint64(y) * bpl;
                for (int x = 0; x < largura; ++x)
                    destino[3 * x + canal] = uchar(amostra(linha, x, q.p.depth));
            }
        }
    }
    return img;
}

// Accepts 1, 8 or 16 bits for grey and single-colour frames and 8 or 16 bits for RGB, the depths
// amostra can read.
bool formatoConhecido(const SANE_Parameters &p)
{
    const bool profundidade = p.depth == 1 || p.depth == 8 || p.depth == 16;
    const bool formato = p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB || p.format == SANE_FRAME_RED
                         || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE;
    return profundidade && formato && !(p.format == SANE_FRAME_RGB && p.depth == 1);
}

// The user's own settings on this machine, not the shared program folder.
std::unique_ptr<QSettings> definicoesPosto()
{
    // An INI file in the user's own scope, opened anew on each call.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Funerarias"),
                                       QStringLiteral("posto"));
}

} // namespace

// SANE lives only for this call, so a device plugged in since the last call is listed.
QList<DispositivoScanner> Scanner::dispositivos(QString *erro)
{
    Sessao sessao;
    if (!sessao.ok(erro))
        return {};
    return listar(erro);
}

QImage Scanner::digitalizar(const QString &dispositivo, QString *erro, const Opcoes &opcoes)
{
    // Stores the failure text when a place was given and returns the null image.
    auto falha = [&](const QString &texto) {
        if (erro)
            *erro = texto;
        return QImage();
    };
    // When SANE fails to start, ok() has already put the reason in erro.
    Sessao sessao;
    if (!sessao.ok(erro))
        return {};

    // An empty name falls back to the workstation's choice, then to the first device SANE lists;
    // when none is found, listar has already put the reason in erro.
    QString nome = dispositivo.isEmpty() ? escolhido() : dispositivo;
    if (nome.isEmpty()) {
        const QList<DispositivoScanner> lista = listar(erro);
        if (lista.isEmpty())
            return {};
        nome = lista.first().nome;
    }

    SANE_Handle h = nullptr;
    const SANE_Status aberto = sane_open(nome.toLocal8Bit().constData(), &h);
    // INVAL and UNSUPPORTED from sane_open are read as a device that is not there; any other
    // failure reports SANE's reason.
    if (aberto != SANE_STATUS_GOOD || !h) {
        if (aberto == SANE_STATUS_INVAL || aberto == SANE_STATUS_UNSUPPORTED)
            return falha(QStringLiteral("O digitalizador \"%1\" não foi encontrado.\n"
                                        "Verifique se está ligado ou escolha outro nas Configurações.")
                             .arg(nome));
        return falha(QStringLiteral("Não foi possível abrir o digitalizador \"%1\": %2.").arg(nome, motivo(aberto)));
    }
    // From here on, every return cancels and closes the device through the guard.
    Aparelho aparelho(h);
    aplicarOpcoes(h, opcoes);

    auto parou = [&](const QString &razao) {
        return falha(QStringLiteral("O digitalizador \"%1\" parou sem digitalizar a página: %2.").arg(nome, razao));
    };
    QList<Quadro> quadros;
    // Each frame needs its own sane_start; the count of frames already read goes to lerQuadro for
    // the progress share.
    for (;;) {
        const SANE_Status inicio = sane_start(h);
        if (inicio != SANE_STATUS_GOOD)
            return parou(motivo(inicio));
        Quadro q;
        const QString razao = lerQuadro(h, q, opcoes, int(quadros.size()));
        if (!razao.isEmpty())
            return parou(razao);
        // A depth or format montar cannot read is refused here, before any image is built.
        if (!formatoConhecido(q.p))
            return falha(QStringLiteral("O digitalizador \"%1\" enviou a imagem num formato que o programa não lê.").arg(nome));
        quadros.append(q);
        // Stops at the frame SANE marks as last, or after three frames, so a device that never
        // marks one still ends the loop.
        if (q.p.last_frame || quadros.size() >= 3)
            break;
    }
    // Several frames are accepted only as exactly three colour passes.
    if (quadros.size() > 1 && quadros.size() != 3)
        return falha(QStringLiteral("O digitalizador \"%1\" enviou uma imagem incompleta.").arg(nome));

    // Marked complete before the image is built, so the guard skips its wait even when the image
    // turns out empty.
    aparelho.completo();
    QImage img = montar(quadros);
    if (img.isNull())
        return parou(QStringLiteral("a imagem chegou vazia"));
    // A final 100 tells the caller the page is done, even when no share was reported while
    // reading.
    if (opcoes.progresso)
        opcoes.progresso(100);
    return img;
}

QString Scanner::escolhido()
{
    // Empty when no device was stored on this workstation.
    return definicoesPosto()->value(QStringLiteral("Digitalizador/Nome")).toString();
}

void Scanner::setEscolhido(const QString &nome)
{
    const auto s = definicoesPosto();
    // sync writes the file at once, so the next call, which opens a new QSettings, reads the
    // choice.
    s->setValue(QStringLiteral("Digitalizador/Nome"), nome);
    s->sync();
}
