// The photo tools on a photo file of a program folder: what each leaves on disk.
#include "documents/autoajuste.h"
#include "documents/bordo.h"
#include "documents/frmpic.h"
#include "documents/janelasdocumentos.h"
#include "platform/fotos.h"
#include "platform/launcher.h"
#include "support/pastaprograma.h"
#include "support/processofalso.h"

#include "core/interfacesjanelas.h"
#include "core/janelas.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// The constructor sets up the process interface and the document windows, then creates fotosD and
// molduras in the program folder. It copies the frame images from the source data and writes the
// process photo. The destructor clears the process interface so nothing refers to the fixture's
// ProcessoFalso afterwards.
struct FerramentasFoto : ::testing::Test {
    PastaPrograma pasta;
    ProcessoFalso processo;
    QWidget janelaProcesso;
    QString foto;

    FerramentasFoto()
    {
        // Code "12" gives the photo path fotosD/D12.bmp, which the photo chooser also writes to.
        processo.codigoEcra = QStringLiteral("12");
        InterfacesJanelas::setProcesso(&processo);
        registarJanelasDocumentos();
        QDir().mkpath(pasta.ficheiro("fotosD"));
        QDir().mkpath(pasta.ficheiro("molduras"));
        for (const QString &m : QDir(FUNERARIAS_SOURCE_DIR "/data/molduras").entryList(QDir::Files))
            QFile::copy(FUNERARIAS_SOURCE_DIR "/data/molduras/" + m, pasta.ficheiro("molduras/" + m));
        // A saved process's photo: JPEG under the ".bmp" name, left half red, right half blue.
        QImage img(300, 200, QImage::Format_RGB32);
        img.fill(Qt::red);
        for (int y = 0; y < 200; ++y)
            for (int x = 150; x < 300; ++x)
                img.setPixel(x, y, qRgb(0, 0, 255));
        foto = pasta.ficheiro("fotosD/D12.bmp");
        // Quality 100 keeps the red and blue close enough for parecido. The ".bmp" name with JPEG
        // content makes the tools read the file by its content.
        EXPECT_TRUE(img.save(foto, "JPEG", 100));
    }
    ~FerramentasFoto() override { InterfacesJanelas::setProcesso(nullptr); }

    // What the photo folder holds: no copy or temporary file is left behind.
    QStringList ficheirosFotos() const
    {
        // Sorted by name, with hidden files included, so any leftover copy or temporary file would
        // appear.
        return QDir(pasta.ficheiro("fotosD")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static QByteArray bytes(const QString &f)
    {
        QFile q(f);
        // A file that cannot be opened gives empty bytes.
        return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray();
    }
    static bool parecido(QRgb a, QRgb b) // JPEG is not exact
    {
        // Each channel must be within 39 of the expected value.
        return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 && std::abs(qBlue(a) - qBlue(b)) < 40;
    }
    template <typename T = QWidget>
    static T *ctl(QWidget *janela, const QString &nome)
    {
        // Fails the test with the child's name when it is missing, but still returns null, so the
        // caller's next use of it will crash.
        T *w = janela->findChild<T *>(nome);
        EXPECT_TRUE(w) << nome.toStdString();
        return w;
    }
};

TEST_F(FerramentasFoto, bordo_writesNothingOnOpening_savesTheLastFrameChosenOverThePhoto)
{
    // Opening the tool must leave the photo's bytes exactly as they were.
    const QByteArray antes = bytes(foto);
    auto *b = new Bordo(&processo, &janelaProcesso, foto);
    ASSERT_TRUE(b->fotoLida());
    // The tool disables the process window while it is open.
    EXPECT_FALSE(janelaProcesso.isEnabled());
    EXPECT_EQ(bytes(foto), antes);
    QTest::mouseClick(ctl(b, "Bordo1(3)"), Qt::LeftButton);
    QTest::mouseClick(ctl(b, "Bordo1(7)"), Qt::LeftButton);
    // Two frames are clicked, and only the last one, 7, must appear in the saved image.
    const QImage moldura7 = lerImagem(Bordo::ficheiroMoldura(7));
    ctl<QPushButton>(b, "Gravar")->click();

    // The saved file is a bitmap, as its "BM" header shows, 270 by 270. The frame's own pixel is
    // at (2,120) and the photo's two halves are inside the frame.
    EXPECT_TRUE(bytes(foto).startsWith("BM"));
    const QImage gravada = lerImagem(foto);
    ASSERT_EQ(gravada.size(), QSize(270, 270));
    EXPECT_EQ(gravada.pixel(2, 120), moldura7.pixel(2, 120));             // the frame
    EXPECT_TRUE(parecido(gravada.pixel(70, 135), qRgb(255, 0, 0)));      // the photo's left half
    EXPECT_TRUE(parecido(gravada.pixel(200, 135), qRgb(0, 0, 255)));     // and its right half
    // Saving sends one "foto" request to the process with the photo's path.
    EXPECT_EQ(processo.pedidos, QStringList{"foto " + foto});
    EXPECT_TRUE(janelaProcesso.isEnabled());
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
    EXPECT_EQ(ficheirosFotos(), QStringList{"D12.bmp"});
}

TEST_F(FerramentasFoto, bordo_removeNeedsTheFramelessCopy_thenRestoresIt)
{
    const QByteArray antes = bytes(foto);
    auto *b = new Bordo(&processo, &janelaProcesso, foto);
    // With no frameless copy, the removal is refused with a message and the photo stays untouched.
    ctl<QPushButton>(b, "Remover")->click();
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].texto,
              "Não é possivel efectuar a remoção do bordo.\nRegisto efectuado por uma versão anterior.");
    EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, "Imagem não encontrada");
    EXPECT_EQ(bytes(foto), antes);

    QImage copia(50, 60, QImage::Format_RGB32);
    copia.fill(Qt::green);
    // The copy is written under the name the removal looks for, "D12.BMP.seg", at 50 by 60.
    ASSERT_TRUE(copia.save(pasta.ficheiro("fotosD/D12.BMP.seg"), "BMP"));
    ctl<QPushButton>(b, "Remover")->click();
    EXPECT_EQ(lerImagem(foto).size(), QSize(50, 60));
    const QByteArray restaurada = bytes(foto);
    // After a removal, Gravar writes nothing, so the restored bytes stay.
    ctl<QPushButton>(b, "Gravar")->click(); // after a removal nothing is captured
    EXPECT_EQ(bytes(foto), restaurada);
    // The removal made the only request. The Gravar that followed added none.
    EXPECT_EQ(processo.pedidos, QStringList{"foto " + foto});
}

TEST_F(FerramentasFoto, bordo_unreadablePhoto_isToldAndNothingOpens)
{
    QFile f(foto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Content that no image reader accepts.
    f.write("estragada");
    f.close();
    // abrir returns false, shows the message, and leaves the window enabled and the file
    // unchanged.
    EXPECT_FALSE(Bordo::abrir(&processo, &janelaProcesso, foto));
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_TRUE(pasta.dialogos.mensagens()[0].texto.startsWith("Não foi possível ler a fotografia"));
    EXPECT_TRUE(janelaProcesso.isEnabled());
    EXPECT_EQ(bytes(foto), QByteArray("estragada"));
}

TEST_F(FerramentasFoto, autoAjuste_clickWritesNothing_dragCropsIntoThePhotoSize)
{
    const QByteArray antes = bytes(foto);
    auto *a = new AutoAjuste(&processo, &janelaProcesso, foto);
    // The size and show lay out Picture1, so the mouse positions fall on the photo.
    a->resize(900, 500);
    a->show();
    QWidget *fonte = ctl(a, "Picture1");
    QTest::mouseClick(fonte, Qt::LeftButton, {}, QPoint(30, 30));
    // A single click with either button neither writes nor asks the process for anything.
    QTest::mouseClick(fonte, Qt::RightButton, {}, QPoint(30, 30));
    EXPECT_EQ(bytes(foto), antes);
    EXPECT_TRUE(processo.pedidos.isEmpty());

    // Dragging up and left from the press point crops nothing.
    QTest::mousePress(fonte, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(fonte, QPoint(50, 40));
    QTest::mouseRelease(fonte, Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_EQ(bytes(foto), antes);

    QTest::mousePress(fonte, Qt::LeftButton, {}, QPoint(140, 20));
    QTest::mouseMove(fonte, QPoint(200, 80));
    QTest::mouseMove(fonte, QPoint(240, 140));
    // The selection follows the moves before the release: from (140,20) to (240,140) gives 100 by
    // 120.
    EXPECT_EQ(a->seleccao(), QRect(140, 20, 100, 120));
    // The release crops the photo and saves it as a bitmap of 229 by 249, the photo size, with no
    // other file left in the folder.
    QTest::mouseRelease(fonte, Qt::LeftButton, {}, QPoint(240, 140));
    EXPECT_TRUE(bytes(foto).startsWith("BM"));
    const QImage cortada = lerImagem(foto);
    ASSERT_EQ(cortada.size(), QSize(229, 249));
    EXPECT_EQ(ficheirosFotos(), QStringList{"D12.bmp"});
    EXPECT_TRUE(parecido(cortada.pixel(2, 60), qRgb(255, 0, 0)));    // source x 142: red
    EXPECT_TRUE(parecido(cortada.pixel(90, 60), qRgb(0, 0, 255)));   // source x 230: blue
    EXPECT_FALSE(parecido(cortada.pixel(150, 200), qRgb(0, 0, 255))); // past the crop: the box's own colour
    EXPECT_EQ(processo.pedidos, QStringList{"foto " + foto});
    // Sair closes the tool.
    a->Sair();
}

TEST_F(FerramentasFoto, autoAjuste_fitsTheFile_savesTheCopy_andStartsTheEditorWithThePath)
{
    auto *a = new AutoAjuste(&processo, &janelaProcesso, foto);
    EXPECT_FALSE(janelaProcesso.isEnabled());
    // GravaSEG writes the copy at the photo's own 300 by 200, as a bitmap.
    ctl<QPushButton>(a, "GravaSEG")->click(); // right after opening: the photo at its own size
    EXPECT_EQ(lerImagem(foto + ".seg").size(), QSize(300, 200));
    EXPECT_TRUE(bytes(foto + ".seg").startsWith("BM"));

    ctl<QPushButton>(a, "Ajustar")->click();
    // Ajustar fits the photo to 229 by 249, the same size a crop produces.
    EXPECT_EQ(lerImagem(foto).size(), QSize(229, 249));
    EXPECT_EQ(processo.pedidos, QStringList{"foto " + foto});

    RecordingLauncher lancador;
    setLauncher(&lancador);
    QDir().mkpath(pasta.ficheiro("ut"));
    // An empty file at this path is enough for Editar to start it.
    QFile editor(pasta.ficheiro("ut/brimagem64.exe"));
    ASSERT_TRUE(editor.open(QIODevice::WriteOnly));
    editor.close();
    ctl<QPushButton>(a, "Editar")->click();
    // The launcher is cleared right after the click, so nothing later records into the local
    // lancador.
    setLauncher(nullptr);
    ASSERT_EQ(lancador.arranques().size(), 1u);
    // One start, whose only argument is the photo path in native separators.
    EXPECT_EQ(lancador.arranques()[0].argumentos, QStringList{QDir::toNativeSeparators(foto)});
    a->Sair();
    EXPECT_TRUE(janelaProcesso.isEnabled());
}

// The process window closing while a tool is open, or before the closed tool's queued deletion
// runs: the tool works on without reaching the window that is gone.
TEST_F(FerramentasFoto, tools_outliveTheProcessWindow)
{
    // The fake window is both the parent widget and the process, so deleting it takes both away
    // from the tools.
    struct JanelaFalsa : QWidget, ProcessoFalso {};
    {
        auto *janela = new JanelaFalsa;
        auto *a = new AutoAjuste(janela, janela, foto);
        auto *b = new Bordo(janela, janela, foto);
        EXPECT_FALSE(janela->isEnabled());
        // Deleted while both tools are still open.
        delete janela;
        ctl<QPushButton>(a, "Ajustar")->click(); // the photo is fitted; no window is told
        EXPECT_EQ(lerImagem(foto).size(), QSize(229, 249));
        QTest::mouseClick(ctl(b, "Bordo1(6)"), Qt::LeftButton);
        ctl<QPushButton>(b, "Gravar")->click();
        a->Sair();
        b->Sair();
        // Runs the queued deletions of the tools that have just closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
        auto *janela = new JanelaFalsa;
        auto *a = new AutoAjuste(janela, janela, foto);
        // The QPointer turns null once the tool has been deleted.
        QPointer<AutoAjuste> vivo(a);
        a->Sair(); // deletion queued, then the process window goes
        delete janela;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(vivo.isNull());
    }
}

TEST_F(FerramentasFoto, chooser_writesThePhotoAndItsCopyAsBitmaps_refusedWithoutACode)
{
    QImage gif(40, 30, QImage::Format_RGB32);
    gif.fill(Qt::yellow);
    // PNG data under a .gif name, so the chooser must read it by its content.
    ASSERT_TRUE(gif.save(pasta.ficheiro("fotosD/A.gif"), "PNG")); // read by its content
    QFile estragada(pasta.ficheiro("fotosD/B.jpg"));
    ASSERT_TRUE(estragada.open(QIODevice::WriteOnly));
    estragada.write("nada");
    estragada.close();

    // A blank code makes Command1 refuse, with a message, and write no photo.
    processo.codigoEcra = QStringLiteral("  ");
    FrmPic::abrir(1);
    // abrir registers the chooser, which is then found by its window name.
    auto *pic = qobject_cast<FrmPic *>(Janelas::existente(FrmPic::NomeJanela));
    ASSERT_TRUE(pic);
    auto *lista = ctl<QListWidget>(pic, "File1");
    // All three files are listed, and the first one, A.gif, is loaded.
    ASSERT_EQ(lista->count(), 3); // A.gif, B.jpg, D12.bmp
    EXPECT_EQ(pic->escolhido(), pasta.ficheiro("fotosD/A.gif"));
    // Selecting the unreadable B.jpg keeps the image loaded before it.
    lista->setCurrentRow(1); // unreadable: A.gif stays the one loaded
    EXPECT_EQ(pic->escolhido(), pasta.ficheiro("fotosD/A.gif"));
    EXPECT_FALSE(pic->Command1());
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_TRUE(pasta.dialogos.mensagens()[0].texto.startsWith("Erro ao ler a imagem Código: 52"));
    EXPECT_FALSE(QFile::exists(pasta.ficheiro("fotosD/D.BMP")));

    processo.codigoEcra = QStringLiteral("12");
    // With code "12", the chosen image is written as D12.bmp and its copy D12.bmp.seg, both 40 by
    // 30 bitmaps. One "foto" request follows.
    EXPECT_TRUE(pic->Command1());
    for (const char *f : {"fotosD/D12.bmp", "fotosD/D12.bmp.seg"}) {
        EXPECT_TRUE(bytes(pasta.ficheiro(f)).startsWith("BM")) << f;
        EXPECT_EQ(lerImagem(pasta.ficheiro(f)).size(), QSize(40, 30)) << f;
    }
    EXPECT_EQ(processo.pedidos, QStringList{"foto " + foto});
    delete pic;
}

TEST_F(FerramentasFoto, chooser_missingFolderShowsEmpty)
{
    // With argument 2 the list is empty, and Command1 refuses with a message.
    FrmPic::abrir(2);
    auto *pic = qobject_cast<FrmPic *>(Janelas::existente(FrmPic::NomeJanela));
    ASSERT_TRUE(pic);
    EXPECT_EQ(ctl<QListWidget>(pic, "File1")->count(), 0);
    EXPECT_FALSE(pic->Command1());
    EXPECT_TRUE(pasta.dialogos.mensagens()[0].texto.startsWith("Erro ao ler a imagem Código: 481"));
    delete pic;
}

} // namespace

namespace {

// The frame tool with a frame chosen and the fitting tool after a crop (only when a folder is named).
TEST_F(FerramentasFoto, screenshot)
{
    // Runs only when FUNERARIAS_SHOTS names a folder; otherwise the test is skipped.
    const QString pastaImagens = QString::fromLocal8Bit(qgetenv("FUNERARIAS_SHOTS"));
    if (pastaImagens.isEmpty())
        GTEST_SKIP() << "FUNERARIAS_SHOTS not set";
    QDir().mkpath(pastaImagens);
    auto *b = new Bordo(&processo, &janelaProcesso, foto);
    QTest::mouseClick(ctl(b, "Bordo1(6)"), Qt::LeftButton);
    EXPECT_TRUE(b->grab().save(pastaImagens + "/bordo.png"));
    b->Sair();
    auto *a = new AutoAjuste(&processo, &janelaProcesso, foto);
    // The size and show make the drag land on the picture and let grab capture the laid-out
    // window.
    a->resize(690, 330);
    a->show();
    QWidget *fonte = ctl(a, "Picture1");
    QTest::mousePress(fonte, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseMove(fonte, QPoint(220, 150));
    QTest::mouseRelease(fonte, Qt::LeftButton, {}, QPoint(220, 150));
    EXPECT_TRUE(a->grab().save(pastaImagens + "/autoajuste.png"));
    a->Sair();
}

} // namespace
