#pragma once
// A printer page that draws nothing and keeps every call, for tests: what a printout put on
// which page of which job, where, in which font and colour. It measures text as the real pages do.

#include "platform/printerpage.h"

#include <QImage>
#include <vector>

class PrinterRecorderPage : public PrinterPage {
public:
    struct Registo {
        enum class Tipo { InicioTrabalho, NovaPagina, Texto, Linha, Caixa, CaixaCheia, Imagem, Desenho, FimTrabalho,
                          TrabalhoCancelado };
        Tipo tipo;
        int trabalho = 0;       // 1 for the first job
        int pagina = 0;         // 1 for the first page of the job
        int orientacao = 1;     // of the page (InicioTrabalho, NovaPagina)
        QPointF posicao;        // top-left of a text; first point of a line or box
        QPointF fim;            // second point of a line or box
        QRectF rect;            // text box (position, width, line height), picture or drawing
        QString texto;
        QString fontName;
        double fontSize = 0;
        bool fontBold = false;
        bool transparente = true;
        CorRGB cor = 0;
        bool preenchida = false; // a box filled (CaixaCheia or FillStyle 0)
        int drawWidth = 0;
        QSize tamanhoImagem;     // of the picture as given
    };

    explicit PrinterRecorderPage(const QString &nome = QStringLiteral("Gravador"),
                                 const QPageSize &papel = QPageSize(QPageSize::A4));
    ~PrinterRecorderPage() override;

    const std::vector<Registo> &registos() const { return m_registos; }
    void limpar() { m_registos.clear(); }
    int trabalhos() const { return m_trabalho; }        // jobs begun so far
    int trabalhosTerminados() const { return m_terminados; } // sent by EndDoc
    int trabalhosCancelados() const { return m_cancelados; } // discarded by KillDoc
    int paginas(int trabalho) const;                    // pages the job holds
    // The records of one page of one job, in order (textos: only the texts).
    std::vector<Registo> daPagina(int pagina, int trabalho = 1) const;
    std::vector<Registo> textos(int pagina, int trabalho = 1) const;
    // The first text record whose text is exactly texto, anywhere; nullptr when none.
    const Registo *procurarTexto(const QString &texto) const;

protected:
    void abrirTrabalho(Orientacao orientacao) override;
    void abrirPagina(Orientacao orientacao) override;
    void fecharTrabalho() override;
    void cancelarTrabalho() override;
    void desenharTexto(const Texto &t) override;
    void desenharTraco(const Traco &t) override;
    void desenharImagem(const QImage &imagem, const QRectF &rect) override;
    void desenharNoRect(const QRectF &rectTwips, const Desenho &desenho) override;

private:
    Registo novo(Registo::Tipo tipo) const;

    std::vector<Registo> m_registos;
    int m_trabalho = 0;
    int m_terminados = 0;
    int m_cancelados = 0;
    int m_paginaActual = 0;
};
