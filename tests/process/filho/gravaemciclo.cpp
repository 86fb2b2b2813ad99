// A workstation that saves until it is killed: processes K1 to K3 over and over, each save giving
// the row's name and every heir's name one save number ("S7", "S7-1", "S7-2"...), and as many
// heirs as the number modulo 4, plus one. Used by the crash test, which kills it at random.
#include "process/fichadefunto.h"
#include "process/novoprocesso.h"

#include <QDate>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    Database::setDefaultBusyTimeout(5000);
    auto bd = Database::open(QString::fromLocal8Bit(argv[1]));
    std::puts("pronto");
    std::fflush(stdout);
    for (int n = 1;; ++n) {
        for (const char *codigo : {"K1", "K2", "K3"}) {
            FichaDefunto f;
            FichaNova(f, QDate(2024, 5, 10), 5);
            f.setTexto(QStringLiteral("Código"), QString::fromLatin1(codigo));
            f.setTexto(QStringLiteral("Nome"), QStringLiteral("S%1").arg(n));
            for (int i = 1; i <= n % 4 + 1; ++i)
                f.herdeiros.append({QStringLiteral("S%1-%2").arg(n).arg(i), QStringLiteral("Filhos"), QStringLiteral("N")});
            GravaProcesso(*bd, f);
        }
    }
}
