#pragma once
// The demo program folder with its databases open, plus processes whose fields hold quotes,
// "%" and "_" (and near misses of them), for the deceased search tests.

#include "support/pastaprograma.h"

#include "core/basesdados.h"
#include "core/programa.h"
#include "platform/database.h"

#include <memory>

struct PastaProcura {
    PastaPrograma pasta{true};

    PastaProcura()
    {
        {
            auto bd = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));
            const QString sql = QStringLiteral(
                "INSERT INTO Defuntos (Código, Nome, Obi_AvisoFun, Resi_Freguesia, Resi_Cpostal, Resi_Distrito, "
                "Causa_Morte, Fune_Cemitério) VALUES (?,?,?,?,?,?,?,?)");
            bd->exec(sql, {QStringLiteral("D'OR-01"), QStringLiteral("Zé d'Ávila 100% Santos"), QStringLiteral("Sant'Ana"),
                           QStringLiteral("Sant'Ana do_Monte "), QStringLiteral("Ponte d'Arcos "),
                           QStringLiteral("Viana d'Alva "), QStringLiteral("Doença 50%"), QStringLiteral("Cemitério d'Ouro")});
            // Near misses: where the other row has "'", "%" or "_", this one has another character.
            bd->exec(sql, {QStringLiteral("DXOR-02"), QStringLiteral("Zé dÁvila 1000 Santos"), QStringLiteral("SantAna"),
                           QStringLiteral("Sant Ana doXMonte "), QStringLiteral("Ponte dArcos "),
                           QStringLiteral("Viana dAlva "), QStringLiteral("Doença 500"), QVariant()});
        }
        AbreBasesDados(1);
    }
    ScriptedDialogs &dialogos() { return pasta.dialogos; }
};
