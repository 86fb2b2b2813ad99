#pragma once
// The dialogs on the desktop: Qt's message boxes and file, printer and colour dialogs in Portuguese.

#include "platform/dialogs.h"

class QMessageBox;

// Qt's dialogs, with Portuguese buttons, over the active window.
class DesktopDialogs : public Dialogs {
public:
    // The box a message shows (plain text, Portuguese buttons); the caller owns it.
    static QMessageBox *criarCaixa(const Mensagem &m);
    // The old filter "Desc|*.a;*.b|Desc2|*.*" as Qt's "Desc (*.a *.b);;Desc2 (*)"; a Qt filter
    // is kept as it is.
    static QString filtroQt(const QString &filtro);

protected:
    Resposta mostrarMensagem(const Mensagem &m) override;
    std::optional<QString> mostrarPedidoTexto(const PedidoTexto &p) override;
    std::optional<QString> mostrarAbrir(const PedidoFicheiro &p) override;
    std::optional<QString> mostrarGuardar(const PedidoFicheiro &p) override;
    std::optional<QString> mostrarImpressoras(const QStringList &impressoras, const QString &actual,
                                              const QString &titulo) override;
    std::optional<QColor> mostrarCor(const QColor &inicial, const QString &titulo) override;
    std::optional<EscolhaImpressao> mostrarImpressao(const PedidoImpressao &p) override;

private:
    std::optional<QString> mostrarFicheiro(const PedidoFicheiro &p, bool guardar);
    QString m_ultimaPasta;
};

// The dialogs every window calls; nullptr puts the desktop's back.

// Makes the desktop dialogs the default ones (the application does it when it starts).
void usarDialogsDesktop();
