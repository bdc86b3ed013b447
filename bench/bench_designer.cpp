// The cheque designer: opening a layout and showing it as a host does, and
// one repaint of the designer while an item is dragged across its picture.

#include "cheque/ChequeDefTable.h"
#include "data/DataModule.h"
#include "platform/db/SqlQuery.h"
#include "platform/fonts/FontSubstitutions.h"
#include "ui/designer/ChequeDesigner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The id given to the layout that main inserts, and the one openDesigner opens; the two must stay
// equal or the designer opens a definition that isn't in the database.
constexpr int kLayoutId = 1;

// A fresh copy of the delivered program folder with one bank, its layout and
// a cheque picture of a scanner's size.
void setUpProgramFolder(const QTemporaryDir &dir)
{
    const QDir delivered(QStringLiteral(CHEQUE_PROGRAM_DIR));
    QFile::copy(delivered.filePath(u"cheque.db"_qs), dir.filePath(u"cheque.db"_qs));
    QFile::setPermissions(dir.filePath(u"cheque.db"_qs), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDir().mkpath(dir.filePath(u"ChequePic"_qs));
    QImage picture(2067, 945, QImage::Format_RGB32);
    picture.fill(QColor(230, 220, 200));
    picture.save(dir.filePath(u"ChequePic/melli.jpg"_qs), "JPEG");
    // Set only after cheque.db and the picture are in place, and before main opens its data module
    // on this folder.
    qputenv("CHEQUE_PROGRAM_DIR", dir.path().toUtf8());
}

ChequeDesigner *openDesigner()
{
    // Owned by the caller, who deletes it; the benchmarks delete it themselves once done.
    auto *window = new ChequeDesigner;
    window->OpenDefinition(kLayoutId);
    window->PrepareCanvas(false);
    window->show();
    // The test values are set after show, so the window is already laid out when they are drawn.
    window->SetTestAmount(1234567890);
    window->SetTestPayee(u"علي رضايي"_qs);
    window->SetTestDate(u"14030512"_qs);
    return window;
}

void BM_OpenAndShowDesigner(benchmark::State &state)
{
    for (auto _ : state) {
        ChequeDesigner *window = openDesigner();
        // Rendering the whole window into an image of its size forces one full paint. That paint
        // is timed along with the opening.
        QImage shot(window->size(), QImage::Format_ARGB32_Premultiplied);
        window->render(&shot);
        // Deleting the window is left out of the timing, so only opening and painting are
        // measured.
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndShowDesigner)->Unit(benchmark::kMillisecond);

// One step of a drag moves the payee box a pixel; the designer then paints
// what the move uncovered and where the box went.
void BM_RepaintWhileDragging(benchmark::State &state)
{
    ChequeDesigner *window = openDesigner();
    DesignerItem *item = window->item(ChequeItemKind::Payee);
    QImage shot(window->size(), QImage::Format_ARGB32_Premultiplied);
    // Taken from rect(), so it is in the item's own coordinates, as the events below expect.
    const QPoint grip = item->rect().center();
    // Mouse events are sent straight to the item, with a global position mapped from the local
    // one, so no real pointer or event queue is needed.
    auto send = [item](QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(local), QPointF(item->mapToGlobal(local)), button, held, Qt::NoModifier);
        QApplication::sendEvent(item, &event);
    };
    // One press before the loop, so every move inside it is a drag with the left button held.
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Step runs 1 to 39 and then 0, so the box moves right one pixel a step and down one every
        // second step, e.g. step 10 gives an offset of (10, 5).
        step = (step + 1) % 40;
        send(QEvent::MouseMove, grip + QPoint(step, step / 2), Qt::NoButton, Qt::LeftButton);
        // The box's place now, united with its place one pixel up and left, and grown by a pixel
        // each side. For a 100 × 30 box at (200, 50) this gives (198, 48), 103 × 33.
        const QRect dirty = item->geometry().united(item->geometry().translated(-1, -1)).adjusted(-1, -1, 1, 1);
        // Only that region is painted, into the same spot of the image.
        window->render(&shot, dirty.topLeft(), QRegion(dirty));
    }
    // Releasing before the delete ends the drag the press began.
    send(QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
    delete window;
}
BENCHMARK(BM_RepaintWhileDragging)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A widget application, since the designer is a widget; right to left as the program shows
    // Persian.
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    registerFontSubstitutions();

    // Lives until main returns, so the copied folder stays there through every benchmark.
    QTemporaryDir dir;
    setUpProgramFolder(dir);
    DataModule dm;
    dm.OpenDatabase();
    SqlQuery bank(dm.Connection());
    bank.prepare(u"insert into bank (bank_code, bank_name) values (11, :name)"_qs);
    bank.bindValue(u":name"_qs, u"ملي"_qs);
    bank.exec();
    ChequeDef layout = ChequeDef::NewRow(u"admin"_qs, u"14030101"_qs);
    layout.id = kLayoutId;
    layout.bank_code = 11;
    layout.descr = u"چک ملي"_qs;
    layout.width = 175;
    layout.height = 80;
    // The picture saved by setUpProgramFolder, so the designer has a scanner-sized image to draw
    // beneath the items.
    layout.image_file = u"melli.jpg"_qs;
    layout.ApplyDefaultItemLayout();
    ChequeDefTable::Insert(dm.Connection(), layout);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
