#pragma once
// The printer page every printout draws on: the current printer of the program, in twips from
// the top-left corner of the paper, with the state and the rules the printouts were written for.
//
// Names: the operations and properties keep the printer object's names (`CurrentX`, `FontSize`,
// `Print`, `TextWidth`, `Line`, `PaintPicture`, `NewPage`, `EndDoc`); a property is read with its
// name and written with set + its name (`FontSize()`, `setFontSize(12)`). What the program adds
// has Portuguese names (`desenhar`, `impressorasDisponiveis`, `criarPrinterPage`).
//
// Rules kept by every back-end:
// - A job starts with its first output (a Print, even of nothing, a Line, a PaintPicture or a
//   desenhar); there is no explicit start. EndDoc ends and sends it; with nothing drawn since the
//   last EndDoc it produces nothing. The next output opens a new job.
// - NewPage asks for the next page; that page opens with the next output, so a NewPage just
//   before EndDoc adds no empty page. Two NewPage in a row do leave a blank page between.
//   NewPage and EndDoc put the position at (0, 0). NewPage outside a job does nothing else.
// - A new page object starts with Arial 10 pt, not bold, transparent text, black, FillStyle 1,
//   DrawWidth 1, portrait. Font, colour, fill style, line width and orientation hold until set
//   again, also across jobs.
//   Orientation takes effect on the next page opened (a new job, or the page after NewPage).
// - Text is measured in one device-independent way (the font at 1440 dots per inch, so one dot
//   is one twip) for every back-end, so the recorder and a real page place text alike.
// - DrawWidth is in dots of a 600 dpi printer (1 dot = 2.4 twips) on every back-end, so a line
//   is as thick on the PDF as on the printer.
//
// Errors: a page that cannot be opened (printer gone, folder or file not writable) throws
// PrinterError, a std::runtime_error with a Portuguese message and the old error number, at the
// output that would have opened the job (or at EndDoc when the file cannot be completed).

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

class QPainter;

class PrinterError : public std::runtime_error {
public:
    // Old run-time error numbers, which the printouts' traps show to the operator.
    static constexpr int ErroImpressora = 482;     // printer error
    static constexpr int ImpressoraIndisponivel = 484; // printer (driver) unavailable
    static constexpr int AcessoFicheiro = 75;      // path/file access error
    static constexpr int PastaNaoEncontrada = 76;  // path not found

    PrinterError(int numero, const QString &mensagem);
    int numero() const { return m_numero; }
    const QString &mensagem() const { return m_mensagem; }

private:
    int m_numero;
    QString m_mensagem;
};

// Colours are 24-bit numbers with red in the low byte (&HBBGGRR).
using CorRGB = quint32;
CorRGB QBColor(int n);                  // the 16-colour palette; 0 black, 7 (192,192,192), 8 (128,128,128), 15 white
CorRGB RGB(int vermelho, int verde, int azul);
QColor corQt(CorRGB cor);

// One item of a Print list, written as the printer object writes it: a text as it is, a number
// with a blank before and after (a negative one with its "-" in place of the first blank;
// decimal mark ","), a date in the short form "dd-MM-yyyy". A field's value (QVariant) prints by
// what it holds: Null as nothing, a date with a time of day as "dd-MM-yyyy HH:mm:ss", a time as
// "HH:mm:ss", a boolean as "Verdadeiro"/"Falso".
class PrintItem {
public:
    PrintItem(const QString &texto) : m_texto(texto) {}
    PrintItem(const char *texto) : m_texto(QString::fromUtf8(texto)) {}
    template <typename T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    PrintItem(T numero) : m_texto(numeroImpresso(double(numero))) {}
    PrintItem(const QDate &data);
    PrintItem(const QVariant &valor);
    const QString &texto() const { return m_texto; }

    static QString numeroImpresso(double numero);

private:
    QString m_texto;
};

class PrinterPage {
public:
    enum Orientacao { Retrato = 1, Paisagem = 2 };
    // Flags of Line, as the old statement's forms: the forms the printouts use are
    // 8 (rule relative to the pen), 6 (segment in a colour), 20/22 (box outline without/with a
    // colour) and 38 (filled box in a colour).
    enum LineFlag {
        PassoInicio = 1,  // first point relative to the pen
        ComCor = 2,       // colour given (else ForeColor)
        ComInicio = 4,    // first point given (else the pen)
        PassoFim = 8,     // second point relative to the first
        Caixa = 16,       // box outline
        CaixaCheia = 32,  // filled box
    };
    enum class Linha { Termina, Continua }; // what the last item of a Print does

    virtual ~PrinterPage();
    PrinterPage(const PrinterPage &) = delete;
    PrinterPage &operator=(const PrinterPage &) = delete;

    // The printer's name as listed ("PDF" for the built-in one).
    const QString &nome() const { return m_nome; }

    // Pen: top-left corner of the next text, twips from the paper's top-left corner.
    double CurrentX() const { return m_x; }
    double CurrentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }

    const QString &FontName() const { return m_fontName; }
    double FontSize() const { return m_fontSize; } // points
    bool FontBold() const { return m_fontBold; }
    bool FontTransparent() const { return m_fontTransparent; }
    void setFontName(const QString &nome) { m_fontName = nome; }
    void setFontSize(double pontos);
    void setFontBold(bool negrito) { m_fontBold = negrito; }
    // False paints a white box behind each text.
    void setFontTransparent(bool transparente) { m_fontTransparent = transparente; }

    CorRGB ForeColor() const { return m_foreColor; }
    void setForeColor(CorRGB cor) { m_foreColor = cor & 0xFFFFFF; }
    // 1 transparent (the default): a box is only its outline; 0 solid: a box is filled with FillColor.
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int estilo) { m_fillStyle = estilo; }
    CorRGB FillColor() const { return m_fillColor; }
    void setFillColor(CorRGB cor) { m_fillColor = cor & 0xFFFFFF; }
    int DrawWidth() const { return m_drawWidth; } // dots, see above
    void setDrawWidth(int pontos) { m_drawWidth = pontos < 1 ? 1 : pontos; }

    int Orientation() const { return m_orientacao; }
    void setOrientation(int orientacao); // 1 portrait, 2 landscape; anything else is ignored
    // Paper size in twips for the current orientation.
    int Width() const;
    int Height() const;
    // Page number within the job under way (0 before its first output).
    int Page() const { return m_pagina; }
    bool trabalhoAberto() const { return m_trabalhoAberto; }

    // Writes the items from the pen; see Linha. No items with Linha::Termina only ends the line.
    void Print(std::initializer_list<PrintItem> itens = {}, Linha fim = Linha::Termina);
    void Print(const std::vector<PrintItem> &itens, Linha fim = Linha::Termina);
    // Width in twips of the text in the current font, weight included.
    double TextWidth(const QString &texto) const;
    // Height in twips of one line of the current font (what ending a line moves down).
    double TextHeight() const;

    // x1, y1 are used when ComInicio or PassoInicio is given; cor when ComCor is given.
    // Afterwards the pen is at the end point.
    void Line(int flags, double x1, double y1, double x2, double y2, CorRGB cor = 0);

    // The picture stretched into the rectangle; an empty picture paints nothing.
    void PaintPicture(const QImage &imagem, double x, double y, double largura, double altura);

    // What the device context was for: lets a document page or a chart draw itself into a
    // rectangle of the current page. The function gets the painter in device coordinates and
    // the rectangle in those coordinates; the painter's state is restored afterwards.
    using Desenho = std::function<void(QPainter &, const QRectF &rectDispositivo)>;
    void desenhar(const QRectF &rectTwips, const Desenho &desenho);

    void NewPage();
    void EndDoc();
    // Ends the job under way without sending it, for a printout that failed half-way: a PDF
    // file is not kept, a printer's job is aborted. Outside a job it only puts the position at
    // (0, 0), as EndDoc.
    void KillDoc();

    // Fonts are measured at this resolution, where one dot is one twip.
    static constexpr double TwipsPorPolegada = 1440.0;
    static constexpr double TwipsPorPonto = 20.0;
    static constexpr double TwipsPorPontoDeLinha = 2.4; // a DrawWidth dot: 1/600 inch

    // The font as drawn: its pixel size is in twips.
    QFont fonte() const;

protected:
    PrinterPage(const QString &nome, const QPageSize &papel);

    // What a back-end does. Every position and size is in twips.
    struct Texto {
        QPointF posicao;   // top-left corner
        double ascendente; // baseline below the top
        double largura;
        double altura;     // line height
        QString texto;
        QFont fonte;
        QString fontName;
        double fontSize;
        bool fontBold;
        bool transparente;
        CorRGB cor;
    };
    enum class Forma { Linha, Caixa, CaixaCheia };
    struct Traco {
        Forma forma;
        QPointF p1, p2;
        CorRGB cor;       // of the line or outline (and fill of a filled box)
        bool preencher;   // box filled with corPreenchimento (FillStyle 0)
        CorRGB corPreenchimento;
        double largura;   // pen width in twips
        int drawWidth;
    };
    virtual void abrirTrabalho(Orientacao orientacao) = 0;
    virtual void abrirPagina(Orientacao orientacao) = 0; // second and later pages
    virtual void fecharTrabalho() = 0;
    // What KillDoc does to the job; by default the job is closed as EndDoc closes it.
    virtual void cancelarTrabalho() { fecharTrabalho(); }
    virtual void desenharTexto(const Texto &t) = 0;
    virtual void desenharTraco(const Traco &t) = 0;
    virtual void desenharImagem(const QImage &imagem, const QRectF &rect) = 0;
    virtual void desenharNoRect(const QRectF &rectTwips, const Desenho &desenho) = 0;

    const QPageSize &papel() const { return m_papel; }
    void setPapel(const QPageSize &papel) { m_papel = papel; }
    // Ends a job left open, for the destructors of the back-ends (errors are only logged).
    void terminarAoDestruir() noexcept;

private:
    void garantirPagina();
    // Back at the top-left with no job open; true when one was (the caller then ends it).
    bool largarTrabalho();
    void escrever(const QString &texto);
    void terminarLinha();

    QString m_nome;
    QPageSize m_papel;
    double m_x = 0;
    double m_y = 0;
    QString m_fontName = QStringLiteral("Arial");
    double m_fontSize = 10;
    bool m_fontBold = false;
    bool m_fontTransparent = true;
    CorRGB m_foreColor = 0;
    int m_fillStyle = 1;
    CorRGB m_fillColor = 0;
    int m_drawWidth = 1;
    Orientacao m_orientacao = Retrato;
    bool m_trabalhoAberto = false;
    int m_pagina = 0;
    int m_paginasPedidas = 0; // NewPage calls not yet opened
};

// The built-in printer that writes one PDF file per job into <program folder>/impressões.
inline const QString ImpressoraPDF = QStringLiteral("PDF");
inline const QString PastaImpressoes = QStringLiteral("impressões");

// The system's printers followed by "PDF", which is always there.
QStringList impressorasDisponiveis();
// The system's default printer, or "PDF" on a machine without printers.
QString impressoraPredefinida();
// The page of a listed printer: "PDF" writes into pastaDados/impressões, any other name is a
// system printer (PrinterError 484 when there is none of that name).
std::unique_ptr<PrinterPage> criarPrinterPage(const QString &nomeImpressora, const QString &pastaDados);
