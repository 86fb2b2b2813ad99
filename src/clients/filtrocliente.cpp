/*
 * Event filter for the client window's boxes. A click on the photo label runs escolheFoto. The
 * notes box gets the entry colour, with the cursor at the end, on focus and the leaving colour on
 * focus out. Amount boxes take only numeric keys and ".", and are reformatted on leaving. An
 * emptied client type gets "Normal" back. Leaving the code runs procuraCodigo when SaidaDoOperador
 * accepts the focus event. Ctrl+P in the postal list runs procuraPostal. Apart from the photo, a
 * box is only seen after vigiar.
 */
#include "clients/filtrocliente.h"

#include "core/dinheiro.h"
#include "core/controlos.h"
#include "core/modulogeral.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

FiltroCliente::FiltroCliente(Caixas caixas, Accoes accoes) : m_caixas(std::move(caixas)), m_accoes(std::move(accoes))
{
    m_caixas.imagem->installEventFilter(this);
}

void FiltroCliente::vigiar(QWidget *caixa) { caixa->installEventFilter(this); }

bool FiltroCliente::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == m_caixas.imagem && ev->type() == QEvent::MouseButtonPress) {
        m_accoes.escolheFoto();
        // The click is consumed, so the label gets no press of its own.
        return true;
    }
    auto *valor = qobject_cast<QLineEdit *>(obj);
    const bool eValor = valor && m_caixas.valores.contains(valor);

    switch (ev->type()) {
    case QEvent::FocusIn:
        // An amount stays in the form it shows ("1.234,56"), which is also how it is typed.
        if (obj == m_caixas.observacoes) {
            CorEntrada(m_caixas.observacoes);
            m_caixas.observacoes->moveCursor(QTextCursor::End);
        }
        break;
    case QEvent::FocusOut: {
        auto *fe = static_cast<QFocusEvent *>(ev);
        if (eValor) {
            // An amount the parser reads is shown again in the program's one form.
            if (const auto v = Dinheiro::le(valor->text()))
                valor->setText(v->formata());
        } else if (obj == m_caixas.tipoCliente && m_caixas.tipoCliente->text().isEmpty()) {
            m_caixas.tipoCliente->setText(QStringLiteral("Normal"));
        }
        if (obj == m_caixas.observacoes)
            CorSaida(m_caixas.observacoes);
        if (obj == m_caixas.codigo && SaidaDoOperador(fe))
            m_accoes.procuraCodigo();
        break;
    }
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(ev);
        if (eValor) {
            // "1.234,56" is typed as the box shows it: "." separates thousands there.
            if (k->text() == QLatin1String("."))
                break;
            if (!TeclaNumerica(k))
                return true;
        } else if (obj == m_caixas.cpostal && k->key() == Qt::Key_P && (k->modifiers() & Qt::ControlModifier)) {
            m_accoes.procuraPostal();
            // Consumed, so the combo box does not also handle Ctrl+P.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}
