#pragma once
// "Moldura do parágrafo": the frame about the selected paragraphs — which sides carry a line,
// lines at the tabs, single or double lines, connected frames, line width and distance.

#include <QDialog>
#include <optional>

class EditorTexto;
class QCheckBox;
class QComboBox;

class ProTextoDlg : public QDialog {
    Q_OBJECT
public:
    ProTextoDlg(EditorTexto *editor, QWidget *parent = nullptr);

    // The style written for the boxes: a part ticked sets its bit, a part clear sets its bit x 256;
    // 64 for double lines, else 32; 128 for connected frames.
    static int estiloDasCaixas(bool esquerda, bool direita, bool topo, bool fundo, bool tabulacoes, bool duplas,
                               bool ligadas);
    // The twips written for a box's text: the number it begins with ("," or "." as the decimal
    // mark), rounded half to even, brought into minimo..12 points; nothing for an empty box.
    static std::optional<int> twipsDoTexto(const QString &texto, int minimo);
    // A value in twips as the box shows it: "1,5 pt"; empty for -1.
    static QString textoDosTwips(int twips);

    void cmdOK_Click();

private:
    EditorTexto *m_editor;
    QCheckBox *m_left, *m_right, *m_top, *m_bottom, *m_tabs, *m_connected, *m_double;
    QComboBox *m_largura, *m_distancia;
    bool m_tocado = false;
    bool m_ligadaAntes = false;
};
