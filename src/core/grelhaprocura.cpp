#include "core/grelhaprocura.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>

QTableWidget *CriaGrelhaProcura(QWidget *pai, int linhas, const QString &dica, const QString &tituloNome)
{
    auto *g = new QTableWidget(linhas, 2, pai);
    g->setObjectName(QStringLiteral("Listagem"));
    g->setToolTip(dica);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setTabKeyNavigation(false);
    g->setWordWrap(false);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(17);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->horizontalHeader()->setHighlightSections(false);
    g->horizontalHeader()->setSectionsClickable(false);
    const QString titulos[] = {QStringLiteral("Código"), tituloNome};
    const int larguras[] = {83, 217}; // the old twips / 15
    for (int c = 0; c < 2; ++c) {
        auto *h = new QTableWidgetItem(titulos[c]);
        h->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        g->setHorizontalHeaderItem(c, h);
        g->setColumnWidth(c, larguras[c]);
    }
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void CentraNoEcra(QWidget *janela)
{
    const QScreen *ecra = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (!ecra)
        return;
    const QRect area = ecra->geometry();
    janela->move(area.left() + (area.width() - janela->width()) / 2, area.top() + (area.height() - janela->height()) / 2);
}
