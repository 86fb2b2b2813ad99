#pragma once
// The date and time the program works with, injectable so that tests fix "today".

#include <QDate>
#include <QDateTime>

class Relogio {
public:
    virtual ~Relogio() = default;
    virtual QDateTime agora() const; // local date and time
    QDate hoje() const { return agora().date(); }
};

// A clock that stands still until told otherwise.
class RelogioFixo : public Relogio {
public:
    explicit RelogioFixo(const QDateTime &momento) : m_momento(momento) {}
    QDateTime agora() const override { return m_momento; }
    void definir(const QDateTime &momento) { m_momento = momento; }
    void avancar(qint64 segundos) { m_momento = m_momento.addSecs(segundos); }

private:
    QDateTime m_momento;
};

// The clock every part of the program reads; nullptr puts the system's clock back.
Relogio &relogio();
void setRelogio(Relogio *r);
