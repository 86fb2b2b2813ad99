#include "process/novoprocesso.h"

#include "process/formasdefunto.h"

QDate DataExumacao(const QDate &hoje, int prazo)
{
    const int ano = hoje.year() + prazo;
    const QDate d(ano, hoje.month(), hoje.day());
    // With a term of 3 from 29 February of a leap year, the target year lacks that day, so d is
    // invalid and 28 February of that year is returned.
    return d.isValid() ? d : QDate(ano, 2, 28);
}

void FichaNova(FichaDefunto &f, const QDate &hoje, int prazoExumacao)
{
    for (const CampoDefunto &c : CamposDefunto::todos()) {
        switch (c.controlo) {
        case TipoControlo::CaixaTexto:
        case TipoControlo::CaixaMultilinha:
        case TipoControlo::Combo:
            f.setTexto(c.controloTexto(0), QString());
            break;
        case TipoControlo::Etiqueta:
            f.setTexto(c.controloTexto(0), QStringLiteral("0"));
            break;
        case TipoControlo::CaixaVerificacao:
            f.setMarcado(c.controloTexto(0), false);
            break;
        // A pair of options starts on its first option ticked and its second cleared.
        case TipoControlo::ParOpcoes:
            f.setMarcado(c.controloTexto(0), true);
            f.setMarcado(c.controloTexto(1), false);
            break;
        case TipoControlo::Situacao:
            for (int i = 0; i < 3; ++i)
                f.setMarcado(c.controloTexto(i), false);
            break;
        // Date and time pickers are left untouched here; only those named below get a value, and
        // the rest keep what they held.
        case TipoControlo::SeletorData:
        case TipoControlo::SeletoresDataHora:
        case TipoControlo::SeletorHora:
            break; // below, each with its own default
        }
    }
    // These run after the sweep so they overwrite what it set: TipoServ, just emptied as a text,
    // becomes "FUN".
    f.setTexto(QStringLiteral("TipoServ"), QStringLiteral("FUN"));
    f.setTexto(ControloFicha::Idade, QStringLiteral("0"));
    f.setData(QStringLiteral("DNascimento"), hoje);
    f.setData(QStringLiteral("Dóbito"), hoje);
    f.setData(QStringLiteral("DFuneral"), hoje);
    f.setHora(QStringLiteral("DCerimóniaA"), QTime(0, 0));
    f.setHora(QStringLiteral("DCerimóniaB"), QTime(0, 0));
    f.setData(QStringLiteral("Conj_DNascimento"), DataIgnorada());
    f.setData(QStringLiteral("Req_DNascimento"), DataIgnorada());
    f.setMarcado(QStringLiteral("DeixaBens"), true);
    f.setData(QStringLiteral("DtExumação"), DataExumacao(hoje, prazoExumacao));
    f.setData(QStringLiteral("Missa7data"), QDate(2000, 1, 1));
    f.setHora(QStringLiteral("Missa7Hora"), QTime(12, 0));
    f.setData(QStringLiteral("MissaMdata"), QDate(2000, 1, 1));
    f.setHora(QStringLiteral("MissaMhora"), QTime(12, 0));
    f.herdeiros.clear();
}
