/*
 * Runs the paragraph-frame dialog: it lays out its check boxes and two editable combos at twip
 * positions, fills them from the editor's current frame style, line width and distance, and on OK
 * writes them back to the editor. Every toggle or edit sets m_tocado, which the constructor clears
 * once loading is done, so OK changes the editor only after the user has touched a control.
 * m_ligadaAntes records whether connected frames were on at the start, so that clearing them can
 * be sent explicitly. The static helpers convert box states to the style word, combo text to
 * twips, and twips back to the combo text.
 */
#include "documents/protextodlg.h"

#include "documents/editortexto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>

namespace {
// The layout below is given in twips and divided by 15 to get pixels: for example, the dialog
// width of 4245 twips becomes 283 px.
constexpr int TwipsPorPixel = 15;
QRect px(int x, int y, int w, int h)
{
    return QRect(x / TwipsPorPixel, y / TwipsPorPixel, w / TwipsPorPixel, h / TwipsPorPixel);
}
}

// Each of the five parts adds its bit when ticked and its bit times 256 when clear. For example,
// with left and top ticked, right, bottom and tabs clear, single lines and no connection: 1 + 512
// + 4 + 2048 + 4096 + 32 = 6693.
int ProTextoDlg::estiloDasCaixas(bool esquerda, bool direita, bool topo, bool fundo, bool tabulacoes, bool duplas,
                                 bool ligadas)
{
    int e = 0;
    const std::pair<bool, int> partes[] = {{esquerda, 1}, {direita, 2}, {topo, 4}, {fundo, 8}, {tabulacoes, 16}};
    for (const auto &[ligada, bit] : partes)
        e += ligada ? bit : bit * 256;
    e += duplas ? 64 : 32;
    if (ligadas)
        e += 128;
    return e;
}

std::optional<int> ProTextoDlg::twipsDoTexto(const QString &texto, int minimo)
{
    if (texto.isEmpty())
        return std::nullopt;
    static const QRegularExpression numero(QStringLiteral("^\\s*([-+]?\\d*(?:[.,]\\d*)?)"));
    const QString achado = numero.match(texto).captured(1).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double v = achado.toDouble(&ok);
    if (!ok)
        v = 0;
    v = std::nearbyint(v); // halves to even
    v = std::clamp(v, double(minimo), 12.0);
    return int(v) * 20;
}

// Divides by 20 to get points and prints up to six significant digits with a comma: 30 twips gives
// "1,5 pt" and 240 gives "12 pt".
QString ProTextoDlg::textoDosTwips(int twips)
{
    if (twips == -1)
        return {};
    QString n = QString::number(twips / 20.0, 'g', 6);
    n.replace(QLatin1Char('.'), QLatin1Char(','));
    return n + QStringLiteral(" pt");
}

ProTextoDlg::ProTextoDlg(EditorTexto *editor, QWidget *parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("ProTextoDlg"));
    setWindowTitle(QStringLiteral("Moldura do parágrafo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The height is 211 px from the twips plus 10 px more.
    setFixedSize(4245 / TwipsPorPixel, 3165 / TwipsPorPixel + 10);

    auto *partes = new QGroupBox(QStringLiteral("Partes:"), this);
    partes->setObjectName(QStringLiteral("frm3D(0)"));
    partes->setGeometry(px(75, 90, 2655, 1320));
    auto *estilos = new QGroupBox(QStringLiteral("Estilos:"), this);
    estilos->setObjectName(QStringLiteral("frm3D(1)"));
    estilos->setGeometry(px(75, 1530, 4065, 600));
    auto caixa = [this](QWidget *pai, const char *nome, const char *texto, int x, int y, int w) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), pai);
        c->setObjectName(QString::fromUtf8(nome));
        c->setGeometry(px(x, y, w, 285));
        // Any change marks the dialog touched, including the setChecked calls the constructor
        // makes, which is why it clears m_tocado at its end.
        connect(c, &QCheckBox::toggled, this, [this] { m_tocado = true; });
        return c;
    };
    m_left = caixa(partes, "chkLeft", "&Esquerda", 120, 240, 1200);
    m_right = caixa(partes, "chkRight", "&Direita", 120, 585, 1200);
    m_tabs = caixa(partes, "chkTabLines", "T&abulações", 120, 900, 1300);
    m_top = caixa(partes, "chkTop", "&Topo", 1440, 240, 1100);
    m_bottom = caixa(partes, "chkBottom", "&Fundo", 1440, 600, 1100);
    m_connected = caixa(estilos, "chkConnectedFrames", "Molduras ligadas", 120, 240, 2100);
    m_double = caixa(estilos, "chkDoubleLines", "&Linhas duplas", 2280, 225, 1700);

    auto *l2 = new QLabel(QStringLiteral("Largura da Linha:"), this);
    l2->setObjectName(QStringLiteral("Label2"));
    l2->setGeometry(px(90, 2385, 1440, 255));
    auto *l3 = new QLabel(QStringLiteral("Distância do texto:"), this);
    l3->setObjectName(QStringLiteral("Label3"));
    l3->setGeometry(px(90, 2745, 1440, 255));
    auto combo = [this](const char *nome, int y, int de) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromUtf8(nome));
        c->setEditable(true);
        c->setGeometry(px(1530, y, 1455, 315));
        for (int i = de; i <= 12; ++i)
            c->addItem(QStringLiteral(" %1 pt").arg(i));
        // No item is selected and the text is empty, so a value the selection does not have stays
        // blank, and twipsDoTexto then leaves it unchanged.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
        connect(c, &QComboBox::editTextChanged, this, [this] { m_tocado = true; });
        return c;
    };
    m_largura = combo("cboLineWidth", 2340, 1);
    m_distancia = combo("cboTextDistance", 2700, 0);

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(px(3000, 135, 1125, 330));
    ok->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancel"));
    cancelar->setGeometry(px(3000, 540, 1125, 330));
    connect(ok, &QPushButton::clicked, this, &ProTextoDlg::cmdOK_Click);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    // What the selection has now.
    const int estilo = editor->FrameStyle() & 0xFF;
    // Only the low byte is read, and each box takes the bit estiloDasCaixas gives it for a ticked
    // part.
    m_left->setChecked(estilo & 1);
    m_right->setChecked(estilo & 2);
    m_top->setChecked(estilo & 4);
    m_bottom->setChecked(estilo & 8);
    m_tabs->setChecked(estilo & 16);
    m_double->setChecked(estilo & 64);
    m_connected->setChecked(estilo & 128);
    // Kept so that OK can tell a cleared "connected" box from one that was never set.
    m_ligadaAntes = estilo & 128;
    m_largura->setEditText(textoDosTwips(editor->FrameLineWidth()));
    m_distancia->setEditText(textoDosTwips(editor->FrameDistance()));
    // Loading the values fired the toggled and editTextChanged handlers; clearing the flag here
    // means an untouched dialog sends nothing to the editor.
    m_tocado = false;
}

void ProTextoDlg::cmdOK_Click()
{
    // Untouched: the editor keeps its frame as it was, and the dialog still closes as accepted.
    if (m_tocado) {
        int estilo = estiloDasCaixas(m_left->isChecked(), m_right->isChecked(), m_top->isChecked(),
                                     m_bottom->isChecked(), m_tabs->isChecked(), m_double->isChecked(),
                                     m_connected->isChecked());
        // Connected frames cleared: said in the high byte, so the paragraphs lose it.
        if (m_ligadaAntes && !m_connected->isChecked())
            estilo |= 128 << 8;
        // The style is written before the width and distance, and each of those is sent only when
        // its box has text.
        m_editor->setFrameStyle(estilo);
        // Width has a minimum of 1 point, while distance may be 0. An empty box returns nothing,
        // and the editor keeps its value.
        if (const auto w = twipsDoTexto(m_largura->currentText(), 1))
            m_editor->setFrameLineWidth(*w);
        if (const auto d = twipsDoTexto(m_distancia->currentText(), 0))
            m_editor->setFrameDistance(*d);
    }
    accept();
}
