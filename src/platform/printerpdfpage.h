#pragma once
// The built-in printer "PDF": each job becomes one new file in <program folder>/impressões,
// named after the moment the job began and a counter, so that no job overwrites another, also
// when several workstations share the folder. A4 paper.

#include "platform/printerpainterpage.h"

#include <QFile>
#include <QPdfWriter>
#include <memory>

class PrinterPdfPage : public PrinterPainterPage {
public:
    explicit PrinterPdfPage(const QString &pastaDados, const QPageSize &papel = QPageSize(QPageSize::A4));
    ~PrinterPdfPage() override;

    QString pasta() const;                               // <program folder>/impressões
    const QStringList &ficheiros() const { return m_ficheiros; } // the files of the finished jobs
    QString ultimoFicheiro() const { return m_ficheiros.isEmpty() ? QString() : m_ficheiros.last(); }

protected:
    QPagedPaintDevice *prepararDispositivo(Orientacao orientacao) override;
    void terminarDispositivo(bool ok) override;
    QString descricaoDestino() const override;

private:
    QString m_pastaDados;
    std::unique_ptr<QFile> m_ficheiro;
    std::unique_ptr<QPdfWriter> m_escritor;
    QStringList m_ficheiros;
    int m_contador = 0;
};
