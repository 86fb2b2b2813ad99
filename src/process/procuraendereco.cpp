/*
 * Turns the address-book name search into a none, one or several answer. It also derives a
 * parish's municipality and district from the leading characters of its code, reading the
 * council's name from endereços.
 */
#include "process/procuraendereco.h"

#include "clients/enderecos.h"
#include "core/modulogeral.h"
#include "platform/database.h"

namespace ProcuraEndereco {

Resultado procurar(Database &bd, int tipo, const QString &texto)
{
    const QList<LivroEnderecos::Achado> achados = LivroEnderecos::procurarNome(bd, tipo, texto);
    Resultado r;
    if (achados.size() == 1) {
        r.quantos = Resultado::Quantos::Um;
        r.nome = achados.front().nome;
        r.codigo = achados.front().codigo;
    } else if (achados.size() > 1) {
        r.quantos = Resultado::Quantos::Varios;
    }
    return r;
}

DadosFreguesia dadosFreguesia(Database &bd, const QString &codigo)
{
    DadosFreguesia d;
    // A blank or unknown code returns the empty result before any query runs.
    if (codigo.trimmed().isEmpty() || !LivroEnderecos::existe(bd, Freguesias, codigo))
        return d;
    // For a DDCCFF code the council is DDCC, and its first two characters, DD, pick the district.
    const QString camara = codigo.left(4);
    const QVariant nome = bd.scalar(QStringLiteral("SELECT Nome FROM endereços WHERE tipo = ? AND Código = ?"),
                                    {TiposEndereco::tipo(Camaras), camara});
    // The box takes the name without the padding of the imported column.
    d.concelho = SemBrancosFinais(nome.toString().mid(8));
    if (!d.concelho.isEmpty())
        d.distrito = NomeDistrito(camara.left(2));
    return d;
}

}
