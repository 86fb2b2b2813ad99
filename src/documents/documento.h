#pragma once
// The document of the word processor: a body over QTextDocument and what a printed page needs
// around it — page set-up in twips, headers and footers (a distinct first page), numbered text
// frames with their own text, pictures inline and positioned, and paragraph frames.
//
// Units. Page set-up, frames and positioned pictures are in twips (1/1440 inch). Inside the
// QTextDocuments every length (fonts, indents, image sizes, table padding) is in points, and the
// page renderer lays them out at 72 dots per inch, so one layout unit is one point whatever the
// device the page is drawn on. Readers and writers convert at the edge: points = twips / 20.
//
// Text parts. The body, each header and footer and each frame is a QTextDocument owned by the
// Documento. `partes()` lists them in the order the placeholder filler works them.
//
// Pictures. A picture is kept once in the Documento (`registarImagem`, with its original bytes
// when it was read from a file, so a writer can store the same PNG/JPEG again) and shown inline
// as a QTextImageFormat whose name is the picture's name, or positioned as an ImagemPosicionada.

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QTextBlockFormat>
#include <map>
#include <vector>

class QTextCursor;
class QTextDocument;

namespace Twips {
constexpr double PorPonto = 20.0;
constexpr double PorPolegada = 1440.0;
constexpr double PorMilimetro = 1440.0 / 25.4;
inline double paraPontos(double twips) { return twips / PorPonto; }
inline double dePontos(double pontos) { return pontos * PorPonto; }
}

// Page set-up. `largura`/`altura` are the paper as laid out: a landscape page has its width
// greater than its height (the readers keep what the file says; setPaisagem swaps them).
struct ConfiguracaoPagina {
    int largura = 11906; // A4 portrait
    int altura = 16838;
    bool paisagem = false;
    int margemEsquerda = 1134; // 2 cm
    int margemDireita = 1134;
    int margemTopo = 1134;
    int margemFundo = 1134;
    int distanciaCabecalho = 709; // from the paper's top edge to the header's top
    int distanciaRodape = 709;    // from the paper's bottom edge to the footer's bottom

    // Orientation as the editor reports it: 0 portrait, 1 landscape.
    int orientacao() const { return paisagem ? 1 : 0; }
    // Turns the page, swapping width and height when they disagree with the orientation.
    void setPaisagem(bool p);
    int larguraTexto() const { return largura - margemEsquerda - margemDireita; }
    int alturaTexto() const { return altura - margemTopo - margemFundo; }
    bool operator==(const ConfiguracaoPagina &) const = default;
};

// The four header and footer parts, numbered as the editor's notifications give their kind.
enum class TipoCabecalho { Cabecalho = 1, CabecalhoPrimeira = 2, Rodape = 4, RodapePrimeira = 8 };

// A line about a frame or a picture: 0 width is no line.
struct Borda {
    int largura = 0; // twips
    QColor cor = Qt::black;
    bool operator==(const Borda &) const = default;
};

// Where a frame or a positioned picture stands. The rectangle is in twips from the top-left
// corner of its horizontal and vertical references; a paragraph-anchored one moves with the
// paragraph that holds `posicaoAncora` (a character position in the body).
struct Posicionamento {
    enum class RefH { Pagina, Margem, Coluna };
    enum class RefV { Pagina, Margem, Paragrafo };
    RefH refH = RefH::Margem;
    RefV refV = RefV::Paragrafo;
    QRectF rect; // twips
    int posicaoAncora = 0;
    int ordem = 0;             // stacking order: a higher one is drawn over a lower one
    bool atrasDoTexto = false; // drawn before the body text
    bool operator==(const Posicionamento &) const = default;
};

// A numbered text frame: its own text, place, border and background.
struct MolduraTexto {
    int numero = 0; // 1, 2, ... as TextFrameSelect counts them
    Posicionamento posicao;
    Borda borda;
    QColor fundo; // invalid: transparent
    QTextDocument *texto = nullptr; // owned by the Documento
};

// A picture standing on its own over (or behind) the text.
struct ImagemPosicionada {
    QString imagem; // the registered picture's name
    Posicionamento posicao;
    Borda borda;
};

// The frame about a paragraph, kept in its block format. `estilo` is the editor's bit field:
// 1 left, 2 right, 4 top, 8 bottom, 16 lines at the tabs, 32 single, 64 double, 128 connected
// (stored always in the low byte; a write's high byte switches parts off, see aplicarEstilo).
struct MolduraParagrafo {
    enum Bit { Esquerda = 1, Direita = 2, Topo = 4, Fundo = 8, Tabulacoes = 16, Simples = 32,
               Dupla = 64, Ligada = 128 };
    int estilo = 0;
    int largura = 20;   // line width, twips
    int distancia = 0;  // between the line and the text, twips
    QColor cor = Qt::black;

    bool temLinhas() const { return estilo & (Esquerda | Direita | Topo | Fundo); }
    // The style after a write of the editor's bit field: low byte parts on, high byte parts off,
    // 32/64 choose the line, 128 connects; a part named in neither byte keeps its state.
    static int aplicarEstilo(int actual, int escrito);
    bool operator==(const MolduraParagrafo &) const = default;

    static MolduraParagrafo de(const QTextBlockFormat &f);
    void guardarEm(QTextBlockFormat &f) const; // estilo 0 removes the frame
    // Block-format properties that hold it.
    static constexpr int PropEstilo = QTextFormat::UserProperty + 1401;
    static constexpr int PropLargura = QTextFormat::UserProperty + 1402;
    static constexpr int PropDistancia = QTextFormat::UserProperty + 1403;
    static constexpr int PropCor = QTextFormat::UserProperty + 1404;
};

class Documento : public QObject {
    Q_OBJECT
public:
    explicit Documento(QObject *parent = nullptr);
    ~Documento() override;

    QTextDocument *corpo() const { return m_corpo; }

    ConfiguracaoPagina pagina;

    // Headers and footers: nullptr when the document has none of that kind.
    QTextDocument *cabecalho(TipoCabecalho tipo) const;
    // The part of that kind, made empty when missing.
    QTextDocument *criarCabecalho(TipoCabecalho tipo);
    void removerCabecalho(TipoCabecalho tipo);
    // The first page uses the first-page header and footer (a missing one leaves it blank).
    bool primeiraPaginaDiferente = false;
    // The editor's header/footer flags: the kinds present, OR-ed (2 or 8 for the first page).
    int flagsCabecalhos() const;

    // Text frames, in their numbering order.
    const std::vector<MolduraTexto> &molduras() const { return m_molduras; }
    std::vector<MolduraTexto> &molduras() { return m_molduras; }
    // A new frame numbered after the last, with an empty text.
    MolduraTexto &adicionarMoldura(const Posicionamento &pos);
    // Frame n (1-based), nullptr when there is none.
    MolduraTexto *moldura(int numero);

    std::vector<ImagemPosicionada> imagensPosicionadas;

    // Pictures. registarImagem keeps the picture under a new name and returns it; `dados` and
    // `formato` ("png", "jpeg") are the bytes it was read from, if any.
    QString registarImagem(const QImage &imagem, const QByteArray &dados = {}, const QByteArray &formato = {});
    QImage imagem(const QString &nome) const;
    QByteArray dadosImagem(const QString &nome) const;   // empty when it was made in memory
    QByteArray formatoImagem(const QString &nome) const; // "png", "jpeg" or empty
    QStringList nomesImagens() const;
    // Inserts a registered picture as one character at the cursor, `larguraPt` x `alturaPt`
    // points, into whichever part the cursor is in.
    void inserirImagem(QTextCursor &cursor, const QString &nome, double larguraPt, double alturaPt);
    // Registers and inserts, scaled in per cent of its natural size (pixels at 96 dpi).
    void inserirImagem(QTextCursor &cursor, const QImage &imagem, int escalaX = 100, int escalaY = 100);

    // Every text part: the body, the headers and footers (1, 2, 4, 8), then the frames.
    QList<QTextDocument *> partes() const;

    // Empties everything and puts the page back to A4 portrait.
    void limpar();
    // Swaps the whole content with `outro` (what a successful load ends with: the file is read
    // into a new Documento, then swapped in). The body changes object: corpoSubstituido tells
    // the editor to show the new one.
    void trocarCom(Documento &outro);
    // A change of any part (text, format, frames, page): for the page renderer's cache and the
    // editor's change flag.
    void marcarAlterado();
    quint64 versao() const { return m_versao; }

signals:
    void alterado();
    void corpoSubstituido(QTextDocument *corpo);

private:
    QTextDocument *novaParte();
    void ligarParte(QTextDocument *d);

    QTextDocument *m_corpo = nullptr;
    std::map<int, QTextDocument *> m_cabecalhos;
    std::vector<MolduraTexto> m_molduras;
    struct Imagem {
        QImage imagem;
        QByteArray dados;
        QByteArray formato;
    };
    std::map<QString, Imagem> m_imagens;
    int m_proximaImagem = 1;
    quint64 m_versao = 0;
};
