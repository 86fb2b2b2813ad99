#pragma once
// The calendar cards "Creador de Calendários em PVC": the picture of a year's calendar with,
// if wanted, a line of text at its foot (as a rule the agency's name), printed one card a page
// in landscape. The text is kept in calendario.ini (one line, Windows-1252) between uses.

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

class PrinterPage;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace Calendario {
inline const QString FicheiroTexto = QStringLiteral("calendario.ini");
// The years offered, the first chosen; the others shown but not enabled.
inline constexpr int Anos[5] = {2011, 2012, 2013, 2014, 2015};
inline constexpr int AnosActivos = 2;
// "PVC calendario <ano>.jpg" in the program folder.
QString ficheiroAno(int ano);

// The saved text: nothing when the file is absent; the reason in `erro` when it cannot be read.
std::optional<QString> lerTexto(const QString &pastaDados, QString *erro = nullptr);
// Writes the text as the file's only line; false with the reason.
bool gravarTexto(const QString &pastaDados, const QString &texto, QString *erro = nullptr);

// The copies typed: a whole 16-bit number (halves to even); Pagelas::ErroCopias 13 for no
// number, 6 too big.
int copias(const QString &texto);

// The cards: landscape, a blank first line that starts the job, one page per copy with the
// picture stretched over the card and the text line at its foot.
void imprimir(PrinterPage &p, const QImage &imagem, int copias, bool comTexto, const QString &texto);
} // namespace Calendario

class Calendarios : public QWidget {
    Q_OBJECT
public:
    static const QString NomeJanela; // "Calendários"
    static const QString Legenda;    // "Creador de Calendários em PVC"

    explicit Calendarios(QWidget *parent = nullptr);

    void escolherAno(int indice); // a click on `Ano(indice)`
    void Gravar2();
    void Imprimir();
    void Sair();

    const QImage &imagem() const { return m_imagem; }

private:
    void montar();
    void carregarTexto();

    QImage m_imagem;
    QLabel *m_image1 = nullptr;
    QLineEdit *m_textoFundo = nullptr;
    QLineEdit *m_ncopias = nullptr;
    QCheckBox *m_impTexto = nullptr;
    QRadioButton *m_anos[5] = {};
};
