// Portuguese text semantics for every connection: letter case never matters, accented letters
// sort beside their base letter ("Álvaro" among the A's) and differ from it only when all else is
// equal, and LIKE takes the old wildcards (* ? # [..]) so that a typed % or _ is an ordinary letter.

#include "platform/database.h"

#include <QChar>
#include <QString>
#include <array>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr char32_t kTabela = 0x250; // Latin letters with a precomputed base and accent rank

struct Chave {
    char32_t base; // lower-case letter without its accent
    char32_t rank; // 0 for the plain letter, else the lower-case accented letter
};

struct TabelaLetras {
    std::array<Chave, kTabela> chaves{};
    TabelaLetras()
    {
        for (char32_t cp = 0; cp < kTabela; ++cp) {
            if (cp < 128) {
                char32_t l = (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
                chaves[cp] = {l, 0};
                continue;
            }
            const QString s = QString::fromUcs4(&cp, 1);
            const QString lower = s.toCaseFolded();
            const QString nfd = lower.normalized(QString::NormalizationForm_D);
            char32_t base = nfd.isEmpty() ? cp : nfd.at(0).unicode();
            char32_t lowerCp = lower.isEmpty() ? cp : lower.toUcs4().value(0, cp);
            chaves[cp] = {base, base == lowerCp ? 0 : lowerCp};
        }
    }
};

const TabelaLetras &tabela()
{
    static const TabelaLetras t;
    return t;
}

inline Chave chaveDe(char32_t cp)
{
    if (cp < kTabela)
        return tabela().chaves[cp];
    const char16_t c16 = cp <= 0xFFFF ? char16_t(cp) : 0;
    if (c16)
        return {QChar(c16).toCaseFolded().unicode(), 0};
    return {cp, 0};
}

// Decodes one UTF-8 code point; invalid bytes stand for themselves.
inline char32_t proximo(const unsigned char *&p, const unsigned char *fim)
{
    unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = c & (0x3F >> extra);
    for (int i = 0; i < extra && p < fim && (*p & 0xC0) == 0x80; ++i)
        cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

int compararUtf8(const unsigned char *a, int na, const unsigned char *b, int nb)
{
    const unsigned char *pa = a, *fa = a + na, *pb = b, *fb = b + nb;
    int secundaria = 0;
    while (pa < fa && pb < fb) {
        const unsigned char ca = *pa, cb = *pb;
        if (ca < 0x80 && cb < 0x80) { // the common case: plain letters
            ++pa, ++pb;
            const unsigned char la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
            const unsigned char lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
            if (la != lb)
                return la < lb ? -1 : 1;
            continue;
        }
        const Chave ka = chaveDe(proximo(pa, fa));
        const Chave kb = chaveDe(proximo(pb, fb));
        if (ka.base != kb.base)
            return ka.base < kb.base ? -1 : 1;
        if (!secundaria && ka.rank != kb.rank)
            secundaria = ka.rank < kb.rank ? -1 : 1;
    }
    if (pa < fa)
        return 1;
    if (pb < fb)
        return -1;
    return secundaria;
}

int colacaoPT(void *, int na, const void *a, int nb, const void *b)
{
    return compararUtf8(static_cast<const unsigned char *>(a), na, static_cast<const unsigned char *>(b), nb);
}

std::vector<char32_t> paraCodigos(const unsigned char *s, int n)
{
    std::vector<char32_t> r;
    r.reserve(n);
    const unsigned char *p = s, *f = s + n;
    while (p < f)
        r.push_back(proximo(p, f));
    return r;
}

// A character as every part of a pattern compares it: its lower-case form, accent kept.
inline char32_t dobrada(char32_t cp)
{
    const Chave k = chaveDe(cp);
    return k.rank ? k.rank : k.base;
}

inline bool mesmaLetra(char32_t a, char32_t b)
{
    return a == b || dobrada(a) == dobrada(b);
}

// One bracket list [a-z] or [!0-9]; returns the index after the closing "]", or 0 when the "["
// opens no list (it is then an ordinary character). Single letters, list entries and range ends
// all fold the same way (case aside, accents count), and a range takes the folded characters
// between its folded ends: "[a]" and "[a-b]" take "a" and "A" but neither "á" nor "Á", as "alvaro"
// does not match "Álvaro"; "[à-ú]" takes the accented small and capital letters. An empty list "[]"
// matches nothing, as in the old engine.
size_t listaColchetes(const std::vector<char32_t> &pad, size_t i, char32_t c, bool &casa)
{
    size_t j = i + 1;
    bool negar = false;
    if (j < pad.size() && pad[j] == U'!') {
        negar = true;
        ++j;
    }
    const size_t inicio = j;
    while (j < pad.size() && pad[j] != U']')
        ++j;
    if (j >= pad.size())
        return 0;
    bool dentro = false;
    const char32_t dc = dobrada(c);
    for (size_t k = inicio; k < j; ++k) {
        if (k + 2 < j && pad[k + 1] == U'-') {
            if (dobrada(pad[k]) <= dc && dc <= dobrada(pad[k + 2]))
                dentro = true;
            k += 2;
        } else if (mesmaLetra(pad[k], c)) {
            dentro = true;
        }
    }
    casa = inicio != j && dentro != negar;
    return j + 1;
}

bool casar(const std::vector<char32_t> &txt, const std::vector<char32_t> &pad)
{
    size_t t = 0, p = 0;
    size_t estrelaP = std::string::npos, estrelaT = 0;
    while (t < txt.size()) {
        if (p < pad.size()) {
            const char32_t pc = pad[p];
            if (pc == U'*') {
                estrelaP = p++;
                estrelaT = t;
                continue;
            }
            if (pc == U'?') {
                ++p, ++t;
                continue;
            }
            if (pc == U'#') {
                if (txt[t] >= U'0' && txt[t] <= U'9') {
                    ++p, ++t;
                    continue;
                }
            } else if (pc == U'[') {
                bool casa = false;
                const size_t depois = listaColchetes(pad, p, txt[t], casa);
                if (depois && casa) {
                    p = depois;
                    ++t;
                    continue;
                }
                if (!depois && mesmaLetra(pc, txt[t])) {
                    ++p, ++t;
                    continue;
                }
            } else if (mesmaLetra(pc, txt[t])) {
                ++p, ++t;
                continue;
            }
        }
        if (estrelaP == std::string::npos)
            return false;
        p = estrelaP + 1;
        t = ++estrelaT;
    }
    while (p < pad.size() && pad[p] == U'*')
        ++p;
    return p == pad.size();
}

void funcaoLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // x LIKE y calls like(y, x).
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *pad = sqlite3_value_text(argv[0]);
    const int np = sqlite3_value_bytes(argv[0]);
    const auto *txt = sqlite3_value_text(argv[1]);
    const int nt = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, casar(paraCodigos(txt, nt), paraCodigos(pad, np)) ? 1 : 0);
}

} // namespace

void TextoPT::registar(sqlite3 *db)
{
    sqlite3_create_collation(db, "PT", SQLITE_UTF8, nullptr, colacaoPT);
    sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, funcaoLike, nullptr, nullptr);
}

int TextoPT::comparar(const QString &a, const QString &b)
{
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return compararUtf8(reinterpret_cast<const unsigned char *>(ua.constData()), int(ua.size()),
                        reinterpret_cast<const unsigned char *>(ub.constData()), int(ub.size()));
}

bool TextoPT::like(const QString &texto, const QString &padrao)
{
    const QByteArray t = texto.toUtf8(), p = padrao.toUtf8();
    return casar(paraCodigos(reinterpret_cast<const unsigned char *>(t.constData()), int(t.size())),
                 paraCodigos(reinterpret_cast<const unsigned char *>(p.constData()), int(p.size())));
}
