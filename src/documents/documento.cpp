/*
 * Implements the Documento. Each text part is a ParteDocumento made by novaParte, with no document
 * margin, design metrics and 12-point Times New Roman. Each part is connected so that any change
 * to its contents raises the version and emits alterado. Headers and footers live in a map keyed
 * by their TipoCabecalho value, frames in a vector numbered after the last one, and pictures in a
 * map keyed by name that ParteDocumento reads through loadResource. limpar deletes the parts it
 * drops, and trocarCom reparents and reconnects every part to its new owner, so ownership and
 * change signals follow the content.
 */
#include "documents/documento.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace {
// A text part that finds the Documento's pictures by name, so a picture registered once shows in
// whichever part holds it.
class ParteDocumento : public QTextDocument {
public:
    // The parent is always the Documento: loadResource depends on it to find pictures, and Qt
    // deletes through it any part not deleted explicitly.
    explicit ParteDocumento(Documento *dono) : QTextDocument(dono) {}

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        // Only picture lookups go to the Documento. An unknown name, or any other resource type,
        // falls through to QTextDocument's own loading.
        if (type == QTextDocument::ImageResource)
            if (auto *dono = qobject_cast<Documento *>(parent())) {
                QImage i = dono->imagem(name.toString());
                if (!i.isNull())
                    return i;
            }
        return QTextDocument::loadResource(type, name);
    }
};

// The header kinds in the order partes() lists them: header, first-page header, footer, first-page
// footer.
constexpr int TiposCabecalho[] = {1, 2, 4, 8};
}

void ConfiguracaoPagina::setPaisagem(bool p)
{
    paisagem = p;
    // Example: A4 portrait, 11906 x 16838, turned to landscape becomes 16838 x 11906. A page whose
    // sides already agree with the orientation is left as it is.
    if ((p && largura < altura) || (!p && largura > altura))
        std::swap(largura, altura);
}

int MolduraParagrafo::aplicarEstilo(int actual, int escrito)
{
    // Example: actual 0x25 (left, top, single) and escrito 0x0102 (low byte right on, high byte
    // left off) give 0x27 after the on step and 0x26 after the off step: right, top, single.
    int r = actual & 0xFF;
    const int partes = Esquerda | Direita | Topo | Fundo | Tabulacoes;
    r |= escrito & partes;
    // The off step runs after the on step, so a part named in both bytes ends up off.
    r &= ~((escrito >> 8) & partes);
    // Double wins when both line bits are written. The high byte never clears the line kind; it
    // only moves between single and double here.
    if (escrito & Dupla)
        r = (r & ~Simples) | Dupla;
    else if (escrito & Simples)
        r = (r & ~Dupla) | Simples;
    if (escrito & Ligada)
        r |= Ligada;
    else if ((escrito >> 8) & Ligada)
        r &= ~Ligada;
    return r;
}

MolduraParagrafo MolduraParagrafo::de(const QTextBlockFormat &f)
{
    MolduraParagrafo m;
    // Without the style property the default frame (estilo 0) is returned, and the other three
    // properties are ignored even if present.
    if (!f.hasProperty(PropEstilo))
        return m;
    m.estilo = f.intProperty(PropEstilo);
    if (f.hasProperty(PropLargura))
        m.largura = f.intProperty(PropLargura);
    if (f.hasProperty(PropDistancia))
        m.distancia = f.intProperty(PropDistancia);
    if (f.hasProperty(PropCor))
        m.cor = f.colorProperty(PropCor);
    return m;
}

void MolduraParagrafo::guardarEm(QTextBlockFormat &f) const
{
    // All four properties are cleared, so a removed frame leaves nothing behind in the block
    // format.
    if (estilo == 0) {
        f.clearProperty(PropEstilo);
        f.clearProperty(PropLargura);
        f.clearProperty(PropDistancia);
        f.clearProperty(PropCor);
        return;
    }
    f.setProperty(PropEstilo, estilo);
    f.setProperty(PropLargura, largura);
    f.setProperty(PropDistancia, distancia);
    f.setProperty(PropCor, cor);
}

Documento::Documento(QObject *parent) : QObject(parent)
{
    m_corpo = novaParte();
}

Documento::~Documento() = default;

QTextDocument *Documento::novaParte()
{
    auto *d = new ParteDocumento(this);
    d->setDocumentMargin(0);
    d->setUseDesignMetrics(true);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(12);
    d->setDefaultFont(f);
    ligarParte(d);
    return d;
}

void Documento::ligarParte(QTextDocument *d)
{
    connect(d, &QTextDocument::contentsChanged, this, &Documento::marcarAlterado);
}

void Documento::marcarAlterado()
{
    // The version lets the page renderer's cache tell that anything at all changed since it last
    // drew.
    ++m_versao;
    emit alterado();
}

QTextDocument *Documento::cabecalho(TipoCabecalho tipo) const
{
    auto it = m_cabecalhos.find(int(tipo));
    return it == m_cabecalhos.end() ? nullptr : it->second;
}

QTextDocument *Documento::criarCabecalho(TipoCabecalho tipo)
{
    // An existing part is returned as it is, and the document is not marked changed.
    if (QTextDocument *d = cabecalho(tipo))
        return d;
    QTextDocument *d = novaParte();
    m_cabecalhos[int(tipo)] = d;
    marcarAlterado();
    return d;
}

void Documento::removerCabecalho(TipoCabecalho tipo)
{
    auto it = m_cabecalhos.find(int(tipo));
    if (it == m_cabecalhos.end())
        return;
    delete it->second;
    m_cabecalhos.erase(it);
    marcarAlterado();
}

int Documento::flagsCabecalhos() const
{
    int f = 0;
    for (const auto &[tipo, d] : m_cabecalhos)
        f |= tipo;
    return f;
}

MolduraTexto &Documento::adicionarMoldura(const Posicionamento &pos)
{
    MolduraTexto m;
    // Numbers continue from the last frame, not from the count: frames 1 and 3 give 4 next.
    m.numero = m_molduras.empty() ? 1 : m_molduras.back().numero + 1;
    m.posicao = pos;
    m.texto = novaParte();
    m_molduras.push_back(m);
    marcarAlterado();
    return m_molduras.back();
}

MolduraTexto *Documento::moldura(int numero)
{
    for (auto &m : m_molduras)
        if (m.numero == numero)
            return &m;
    return nullptr;
}

QString Documento::registarImagem(const QImage &imagem, const QByteArray &dados, const QByteArray &formato)
{
    QString nome;
    do
        nome = QStringLiteral("imagem%1").arg(m_proximaImagem++);
    while (m_imagens.count(nome));
    m_imagens[nome] = {imagem, dados, formato};
    return nome;
}

QImage Documento::imagem(const QString &nome) const
{
    auto it = m_imagens.find(nome);
    return it == m_imagens.end() ? QImage() : it->second.imagem;
}

QByteArray Documento::dadosImagem(const QString &nome) const
{
    auto it = m_imagens.find(nome);
    return it == m_imagens.end() ? QByteArray() : it->second.dados;
}

QByteArray Documento::formatoImagem(const QString &nome) const
{
    auto it = m_imagens.find(nome);
    return it == m_imagens.end() ? QByteArray() : it->second.formato;
}

QStringList Documento::nomesImagens() const
{
    QStringList r;
    for (const auto &[n, i] : m_imagens)
        r << n;
    return r;
}

void Documento::inserirImagem(QTextCursor &cursor, const QString &nome, double larguraPt, double alturaPt)
{
    QTextImageFormat f;
    f.setName(nome);
    f.setWidth(larguraPt);
    f.setHeight(alturaPt);
    cursor.insertImage(f);
}

void Documento::inserirImagem(QTextCursor &cursor, const QImage &img, int escalaX, int escalaY)
{
    const QString nome = registarImagem(img);
    // Natural size: the picture's pixels at 96 per inch.
    const double l = img.width() * 72.0 / 96.0 * escalaX / 100.0;
    const double a = img.height() * 72.0 / 96.0 * escalaY / 100.0;
    inserirImagem(cursor, nome, l, a);
}

QList<QTextDocument *> Documento::partes() const
{
    QList<QTextDocument *> r{m_corpo};
    for (int t : TiposCabecalho)
        if (QTextDocument *d = cabecalho(TipoCabecalho(t)))
            r << d;
    for (const auto &m : m_molduras)
        r << m.texto;
    return r;
}

void Documento::limpar()
{
    m_corpo->clear();
    m_corpo->setDefaultFont(m_corpo->defaultFont());
    for (auto &[t, d] : m_cabecalhos)
        delete d;
    m_cabecalhos.clear();
    for (auto &m : m_molduras)
        delete m.texto;
    m_molduras.clear();
    imagensPosicionadas.clear();
    m_imagens.clear();
    primeiraPaginaDiferente = false;
    pagina = ConfiguracaoPagina();
    marcarAlterado();
}

void Documento::trocarCom(Documento &outro)
{
    std::swap(m_corpo, outro.m_corpo);
    std::swap(m_cabecalhos, outro.m_cabecalhos);
    std::swap(m_molduras, outro.m_molduras);
    std::swap(imagensPosicionadas, outro.imagensPosicionadas);
    std::swap(m_imagens, outro.m_imagens);
    std::swap(m_proximaImagem, outro.m_proximaImagem);
    std::swap(pagina, outro.pagina);
    std::swap(primeiraPaginaDiferente, outro.primeiraPaginaDiferente);
    for (Documento *dono : {this, &outro}) {
        for (QTextDocument *d : dono->partes()) {
            // Both documents' connections are cut before the part is reconnected, so after the
            // swap each part signals only its new owner, and only once. Reparenting makes that
            // owner the one that deletes it.
            d->disconnect(this);
            d->disconnect(&outro);
            d->setParent(dono);
            dono->ligarParte(d);
        }
    }
    // The signals go out after all the swapping, so a receiver sees each document's final body.
    emit outro.corpoSubstituido(outro.m_corpo);
    emit corpoSubstituido(m_corpo);
    marcarAlterado();
    outro.marcarAlterado();
}
