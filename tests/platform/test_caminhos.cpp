/*
 * Tests the mapping between paths stored by the Windows program and files in a program folder on
 * this system. resolverCaminho turns a stored path into the real file or folder under the program
 * folder. The stored path may carry a drive letter, backslashes, any letter case, or padding
 * blanks or NULs. encontrarFicheiro looks a name up inside one folder without regard to case, and
 * caminhoParaGuardar turns a chosen file back into a path relative to the program folder when it
 * lies inside it. semUnidade strips a drive prefix. Each test builds its own program folder in a
 * fresh temporary directory.
 */
#include "platform/caminhos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void criarFicheiro(const QString &caminho)
{
    // Creates the parent folders and then writes one byte. An ASSERT inside this void helper
    // returns only from the helper, so the test goes on after a failed open.
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write("x");
}

// A program folder "Agencia-demo" as an agency copies it from Windows.
class CaminhosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // The folder's name differs from the "Agencia" written in the stored paths below. The
        // cases therefore show that resolving does not depend on that leading folder matching this
        // name.
        m_pasta = m_tmp.path() + "/Agencia-demo";
        criarFicheiro(m_pasta + "/simbolos/cruz.bmp");
        criarFicheiro(m_pasta + "/Textos/carta.rtf");
        // Accented names check that case folding covers them: "IMPRESSÕES\relatório.TXT" must find
        // this file.
        criarFicheiro(m_pasta + "/Impressões/Relatório.txt");
        // Two folders differing in case; the one listed first leads nowhere.
        criarFicheiro(m_pasta + "/Modelos/outro.rtf");
        // "MODELOS\Base.rtf" must find this file. So when the first folder matching without regard
        // to case leads nowhere, the other one has to be tried.
        criarFicheiro(m_pasta + "/modelos/base.rtf");
    }
    // Builds the expected absolute path, with forward slashes, under the program folder.
    QString em(const QString &rel) const { return m_pasta + "/" + rel; }

    QTemporaryDir m_tmp;
    QString m_pasta;
};

struct CasoResolver {
    const char *guardado;
    const char *esperado; // relative to the program folder; nullptr: nothing found
};

class ResolverCaminhoTest : public CaminhosTest, public ::testing::WithParamInterface<CasoResolver> {};

TEST_P(ResolverCaminhoTest, storedWindowsPathBecomesFileOfProgramFolder)
{
    const CasoResolver c = GetParam();
    const auto r = Caminhos::resolverCaminho(QString::fromUtf8(c.guardado), m_pasta);
    // When no file is expected, the result must be empty; the streamed value shows what was
    // wrongly found.
    if (!c.esperado) {
        EXPECT_FALSE(r.has_value()) << r.value_or(QString()).toStdString();
        return;
    }
    ASSERT_TRUE(r.has_value()) << c.guardado;
    EXPECT_EQ(*r, em(QString::fromUtf8(c.esperado)));
}

// Trailing and leading blanks are dropped, and a folder resolves too ("\Agencia\simbolos" gives
// "simbolos"). A missing file, an empty or blank text, and a bare drive "C:" give nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, ResolverCaminhoTest,
    ::testing::Values(CasoResolver{"\\Agencia\\simbolos\\cruz.bmp", "simbolos/cruz.bmp"},
                      CasoResolver{"C:\\Agencia\\Textos\\carta.rtf", "Textos/carta.rtf"},
                      CasoResolver{"Textos\\carta.rtf", "Textos/carta.rtf"},
                      CasoResolver{"TEXTOS\\CARTA.RTF", "Textos/carta.rtf"},
                      CasoResolver{"d:\\AGENCIA\\Simbolos\\Cruz.BMP", "simbolos/cruz.bmp"},
                      CasoResolver{"IMPRESSÕES\\relatório.TXT", "Impressões/Relatório.txt"},
                      CasoResolver{"\\Agencia\\simbolos\\cruz.bmp       ", "simbolos/cruz.bmp"},
                      CasoResolver{"   Textos/carta.rtf", "Textos/carta.rtf"},
                      CasoResolver{"MODELOS\\Base.rtf", "modelos/base.rtf"},
                      CasoResolver{"\\Agencia\\simbolos", "simbolos"},
                      CasoResolver{"C:\\Agencia\\simbolos\\falta.bmp", nullptr},
                      CasoResolver{"", nullptr},
                      CasoResolver{"     ", nullptr},
                      CasoResolver{"C:", nullptr}));

TEST_F(CaminhosTest, resolver_blankFilledSettingsField_dropsNulsAndBlanks)
{
    // The field is padded with ten NUL characters, which must be dropped like trailing blanks.
    const QString campo = QStringLiteral("\\Agencia\\simbolos\\cruz.bmp") + QString(10, QChar(0));
    EXPECT_EQ(Caminhos::resolverCaminho(campo, m_pasta), em("simbolos/cruz.bmp"));
}

TEST_F(CaminhosTest, resolver_absolutePathInsideProgramFolder_anyLetterCase)
{
    EXPECT_EQ(Caminhos::resolverCaminho(m_pasta + "/simbolos/cruz.bmp", m_pasta), em("simbolos/cruz.bmp"));
    // Even with the whole absolute path upper-cased, including the temporary directory, the real
    // path comes back. So recognising the program folder prefix ignores letter case over its full
    // length.
    EXPECT_EQ(Caminhos::resolverCaminho(m_pasta.toUpper() + "\\SIMBOLOS\\CRUZ.BMP", m_pasta),
              em("simbolos/cruz.bmp"));
}

TEST_F(CaminhosTest, resolver_absolutePathOutsideProgramFolder_keptWhenItExists)
{
    // The file outside the program folder exists, so its absolute path is returned unchanged.
    criarFicheiro(m_tmp.path() + "/outra/logo.bmp");
    EXPECT_EQ(Caminhos::resolverCaminho(m_tmp.path() + "/outra/logo.bmp", m_pasta),
              m_tmp.path() + "/outra/logo.bmp");
}

TEST_F(CaminhosTest, encontrarFicheiro_matchesAnyCase_prefersExact_andOnlyFiles)
{
    // The lookup stays inside one folder. The name may carry subfolders separated by backslashes,
    // each matched without regard to case.
    EXPECT_EQ(Caminhos::encontrarFicheiro(m_pasta + "/simbolos", "CRUZ.Bmp"), em("simbolos/cruz.bmp"));
    EXPECT_EQ(Caminhos::encontrarFicheiro(m_pasta, "textos\\Carta.rtf"), em("Textos/carta.rtf"));

    // Now two files differ only in case. A name that matches one of them exactly picks that one,
    // in either direction.
    criarFicheiro(em("simbolos/Cruz.bmp"));
    EXPECT_EQ(Caminhos::encontrarFicheiro(m_pasta + "/simbolos", "Cruz.bmp"), em("simbolos/Cruz.bmp"));
    EXPECT_EQ(Caminhos::encontrarFicheiro(m_pasta + "/simbolos", "cruz.bmp"), em("simbolos/cruz.bmp"));

    // Only files count: a folder name, a missing name and an empty name all give no value.
    EXPECT_FALSE(Caminhos::encontrarFicheiro(m_pasta, "simbolos"));      // a folder
    EXPECT_FALSE(Caminhos::encontrarFicheiro(m_pasta, "falta.txt"));
    EXPECT_FALSE(Caminhos::encontrarFicheiro(m_pasta, ""));
}

TEST_F(CaminhosTest, caminhoParaGuardar_relativeInsideProgramFolder_absoluteOutside)
{
    EXPECT_EQ(Caminhos::caminhoParaGuardar(em("simbolos/cruz.bmp"), m_pasta), "simbolos/cruz.bmp");
    EXPECT_EQ(Caminhos::caminhoParaGuardar(m_tmp.path() + "/outra/x.bmp", m_pasta),
              m_tmp.path() + "/outra/x.bmp");
    // A sibling folder whose name begins like the program folder's is outside it.
    EXPECT_EQ(Caminhos::caminhoParaGuardar(m_pasta + "-velha/x.bmp", m_pasta), m_pasta + "-velha/x.bmp");
    // A path that is already relative is stored as given, and an empty one stays empty.
    EXPECT_EQ(Caminhos::caminhoParaGuardar("simbolos/cruz.bmp", m_pasta), "simbolos/cruz.bmp");
    EXPECT_EQ(Caminhos::caminhoParaGuardar("", m_pasta), "");
}

TEST_F(CaminhosTest, caminhoParaGuardar_programFolderThroughLink_storedRelative)
{
    const QString ligacao = m_tmp.path() + "/ligacao";
    // Makes a symbolic link to the program folder. A path through it must still count as inside
    // the folder and be stored relative.
    ASSERT_TRUE(QFile::link(m_pasta, ligacao));
    EXPECT_EQ(Caminhos::caminhoParaGuardar(ligacao + "/simbolos/cruz.bmp", m_pasta), "simbolos/cruz.bmp");
    // And what is stored resolves back.
    EXPECT_EQ(Caminhos::resolverCaminho("simbolos/cruz.bmp", ligacao), ligacao + "/simbolos/cruz.bmp");
}

// Only a letter followed by a colon at the start is removed. "1:abc" keeps its prefix because a
// digit is no drive letter, and a lone "C" without a colon stays.
TEST(SemUnidade, dropsOnlyARealDrivePrefix)
{
    const std::pair<const char *, const char *> casos[] = {
        {"C:\\Agencia\\x.bmp", "\\Agencia\\x.bmp"},
        {"d:Textos", "Textos"},
        {"\\Agencia\\x.bmp", "\\Agencia\\x.bmp"},
        {"/srv/agencia/x.bmp", "/srv/agencia/x.bmp"},
        {"1:abc", "1:abc"},
        {"C", "C"},
        {"", ""},
    };
    for (const auto &[entrada, saida] : casos)
        EXPECT_EQ(Caminhos::semUnidade(entrada), QString(saida)) << entrada;
}

} // namespace
