#pragma once
// The scanner, through SANE: the devices this workstation sees, the one the operator chose
// (kept per workstation, since each has its own scanner), and one page scanned into a picture.
// Each call starts SANE and ends it again, so that a scanner plugged in meanwhile is seen and
// no device stays held between scans. Calls run on the user-interface thread and show nothing:
// failures come back as a Portuguese text for the window to show.

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

struct DispositivoScanner {
    QString nome;      // SANE's device name ("test:0", "genesys:libusb:001:004"), what is kept
    QString descricao; // vendor, model and kind, for the operator
};

struct OpcoesScanner {
    int resolucao = 0; // dots per inch; 0 keeps the device's own
    bool cor = true;   // colour, else grey (a device without the choice keeps its own)
    // Called as the page comes in, with the share read so far (0-100); false stops the scan.
    std::function<bool(int)> progresso;
};

class Scanner {
public:
    using Opcoes = OpcoesScanner;

    // The devices SANE finds, local and on the network. An empty list has its reason in `erro`
    // (no scanner, or SANE could not start).
    static QList<DispositivoScanner> dispositivos(QString *erro = nullptr);

    // One page from the device named; an empty name takes the workstation's chosen scanner, or
    // the first one found. A null picture when nothing was scanned, with the reason in `erro`
    // (no scanner, an unknown device, a device that stopped or was stopped).
    static QImage digitalizar(const QString &dispositivo, QString *erro = nullptr, const Opcoes &opcoes = {});

    // The scanner chosen on this workstation (its SANE name); empty when none was chosen.
    static QString escolhido();
    static void setEscolhido(const QString &nome);
};
