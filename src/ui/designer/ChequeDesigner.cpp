/*
 * Edits and previews one cheque definition. Tabs for paper, item and test data sit above a canvas
 * showing the cheque's picture and one movable DesignerItem per item kind, with rulers, a panel of
 * options and buttons, and a status line. OpenDefinition reads the row and its bank, PrepareCanvas
 * sets print or layout mode, and the first requested show loads the picture, places the items and
 * fills the previews. m_row is the stored definition, m_placed the layout last placed or saved,
 * and shownLayout what the widgets hold; closing offers to save when the last two differ.
 */
#include "ChequeDesigner.h"

#include "cheque/ChequeColor.h"
#include "cheque/ChequeDefTable.h"
#include "cheque/ChequePictures.h"
#include "cheque/ChequePrintInputFor.h"
#include "cheque/ChequeTexts.h"
#include "cheque/DesignerMetrics.h"
#include "cheque/WrapToWidth.h"
#include "data/DataModule.h"
#include "designer/DesignerGeometry.h"
#include "desktop/KeyCommands.h"
#include "desktop/KeyboardLayout.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"
#include "platform/notify/ErrorText.h"
#include "platform/notify/UserError.h"
#include "printing/LayoutPrinters.h"
#include "texts/SolarHijri.h"
#include "texts/TextError.h"
#include "ui/cheque/ChequePictureChooser.h"
#include "ui/kit/dialogs/AmountBox.h"
#include "ui/kit/dialogs/ButtonBox.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/hosting/KeyCommandReceiver.h"
#include "ui/printing/PrinterChoices.h"
#include "users/UserRoles.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

using namespace DesignerGeometry;

namespace {

// The window's colour: a colour code, lowest byte red (red 62, green 109,
// blue 185).
constexpr qint64 kCanvasColor = 12152126;

// The captions the items carry until a preview is set.
QString startCaption(ChequeItemKind kind)
{
    // A kind with no case gives an empty caption.
    switch (kind) {
    case ChequeItemKind::Date:
        return u"تاريخ به عدد"_qs;
    case ChequeItemKind::Date2:
        return u"تاريخ به حروف"_qs;
    case ChequeItemKind::Payee:
        return u"در وجه"_qs;
    case ChequeItemKind::AmountWords:
        return u"مبلغ به حروف"_qs;
    case ChequeItemKind::AmountDigits:
        return u"10.000.000/***"_qs;
    case ChequeItemKind::PerforationAmount:
        return u"پرفراژ"_qs;
    case ChequeItemKind::Slashes:
        return u"////////"_qs;
    case ChequeItemKind::NoErasureSentence:
        return ChequeTexts::kNoErasureSentence;
    }
    return {};
}

// The order in which the layout is put onto the items.
constexpr std::array kPlacingOrder = {ChequeItemKind::Date,
                                      ChequeItemKind::Date2,
                                      ChequeItemKind::Payee,
                                      ChequeItemKind::AmountDigits,
                                      ChequeItemKind::AmountWords,
                                      ChequeItemKind::PerforationAmount,
                                      ChequeItemKind::NoErasureSentence,
                                      ChequeItemKind::Slashes};

// The row's end-text column of an item, none for the items without one.
QString *endTextOf(ChequeDef &row, ChequeItemKind kind)
{
    // Four kinds have an end text. The pointer points into the row passed in, so writing through
    // it changes that row, whether it is m_row or m_placed. Every other kind gives null, which
    // loadItemProperties uses to hide the end-text box.
    switch (kind) {
    case ChequeItemKind::AmountWords:
        return &row.mablag_end;
    case ChequeItemKind::Payee:
        return &row.vajh_end;
    case ChequeItemKind::AmountDigits:
        return &row.mablag2_end;
    case ChequeItemKind::PerforationAmount:
        return &row.perfraj_end;
    default:
        return nullptr;
    }
}

QSpinBox *millimetreBox(QWidget *parent, bool readOnly)
{
    // The range runs from minus to plus kMaxLayoutMm, so an item partly off the canvas still shows
    // a negative place. Read-only boxes lose their arrows.
    auto *box = new QSpinBox(parent);
    box->setRange(-int(kMaxLayoutMm), int(kMaxLayoutMm));
    box->setReadOnly(readOnly);
    if (readOnly)
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return box;
}

} // namespace

namespace {

// The pages above the canvas place their labels and boxes by hand, drawn from
// the left as on paper. A right-to-left window reads them from the right:
// each page keeps the places as drawn and mirrors them across its own width
// whenever it is resized, so a label stands at the right of its box.
class MirroredPlaces : public QObject
{
public:
    // Labels are fitted first, so the places recorded are the fitted ones. Each direct child
    // starts as its own anchor and mirrors alone until keepTogether widens that anchor. The object
    // is parented to the page and goes with it.
    explicit MirroredPlaces(QWidget *page)
        : QObject(page)
    {
        fitLabels(page);
        for (QWidget *child : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            m_drawn.append({child, child->geometry(), child->geometry()});
        page->installEventFilter(this);
    }

    // The drawn places assume a narrow font; a label's text may need more.
    // Along each row, a label grows to its text and whatever follows it
    // moves on, so that nothing overlaps whatever the font.
    static void fitLabels(QWidget *page)
    {
        // Children are grouped by their top edge, so only widgets drawn at exactly the same y
        // share a row.
        QMap<int, QList<QWidget *>> rows;
        for (QWidget *child : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            rows[child->y()].append(child);
        for (QList<QWidget *> &row : rows) {
            // Within a row, widgets are handled from left to right.
            std::sort(row.begin(), row.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
            int shift = 0;
            int right = 0;
            for (QWidget *child : row) {
                // Each widget is first moved by the shift built up so far, so widening one label
                // moves everything after it on the row.
                QRect place = child->geometry().translated(shift, 0);
                const bool label = qobject_cast<QLabel *>(child) != nullptr;
                const int gap = label ? 8 : 2;
                // The gap is counted before the widget being placed: 8 pixels before a label, 2
                // before anything else. Example: a label at 8 that needs 75 pixels ends with right
                // at 83; the box drawn at 70 moves to 85, and every later widget on that row
                // shifts by 15.
                if (right > 0 && place.x() < right + gap) {
                    shift += right + gap - place.x();
                    place.moveLeft(right + gap);
                }
                // A label only grows to its text; it never shrinks below its drawn width.
                if (label)
                    place.setWidth(qMax(place.width(), child->sizeHint().width()));
                child->setGeometry(place);
                right = place.right() + 1;
            }
        }
    }

    // Widgets whose order is a side seen on the screen (the L, C, R buttons):
    // the group moves across as a whole and keeps its order.
    void keepTogether(const QList<QWidget *> &group)
    {
        // The anchor becomes the union of the group's drawn places. Each member keeps its offset
        // inside the union, so L, C and R stay in that order from left to right instead of turning
        // into R, C, L.
        QRect bounds;
        for (const Place &place : std::as_const(m_drawn)) {
            if (group.contains(place.child))
                bounds |= place.drawn;
        }
        for (Place &place : m_drawn) {
            if (group.contains(place.child))
                place.anchor = bounds;
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            // On each resize, a widget's x becomes the page width less the anchor's right edge,
            // less 1, plus its offset inside the anchor; y stays as drawn. Example: on a page 800
            // wide, a lone box drawn at x 70 and 160 wide (right 229) moves to 800 - 229 - 1 =
            // 570.
            const int width = static_cast<QWidget *>(watched)->width();
            for (const Place &place : std::as_const(m_drawn)) {
                // Widgets deleted since then are skipped through the QPointer.
                if (place.child)
                    place.child->move(width - place.anchor.right() - 1 + place.drawn.x() - place.anchor.x(),
                                      place.drawn.y());
            }
        }
        // The event is never consumed.
        return QObject::eventFilter(watched, event);
    }

private:
    struct Place
    {
        QPointer<QWidget> child;
        QRect drawn;
        QRect anchor;
    };
    QList<Place> m_drawn;
};

} // namespace

// The designer deletes itself on close and reads right to left. All three pages are built before
// MirroredPlaces records them, so each filter sees the final widgets. Mouse tracking sends moves
// without a held button to eventFilter, which shows the pointer's place.
ChequeDesigner::ChequeDesigner(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"frmChqDesign"_qs);
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    setMouseTracking(true);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PageControl"_qs);
    auto *paperPage = new QWidget;
    auto *itemPage = new QWidget;
    buildPaperPage(paperPage);
    buildItemPage(itemPage);
    auto *testPage = new QWidget;
    buildTestPage(testPage);
    // The item page keeps L, C and R together; on the paper and test pages each widget mirrors
    // alone.
    new MirroredPlaces(paperPage);
    new MirroredPlaces(testPage);
    (new MirroredPlaces(itemPage))->keepTogether({m_alignLeft, m_alignCenter, m_alignRight});
    m_pages->addTab(paperPage, u"تنظيمات چک"_qs);
    m_pages->addTab(itemPage, u"خواص آيتم"_qs);
    m_pages->addTab(testPage, u"اطلاعات تستي"_qs);
    // Low tabs, so that two rows of boxes fit the 80 pixels of the pages.
    m_pages->setStyleSheet(u"QTabBar::tab { width: 200px; height: 22px; }"_qs);

    // A strip in the canvas colour between the tabs and the rulers.
    m_ruleLine = new QWidget(this);
    m_ruleLine->setAutoFillBackground(true);
    QPalette rule = m_ruleLine->palette();
    rule.setColor(QPalette::Window, ChequeColor::toQColor(kCanvasColor));
    m_ruleLine->setPalette(rule);

    m_hRuler = new DesignerRuler(Qt::Horizontal, this);
    m_hRuler->setObjectName(u"HorizontalRuler"_qs);
    m_vRuler = new DesignerRuler(Qt::Vertical, this);
    m_vRuler->setObjectName(u"VerticalRuler"_qs);

    buildRightPanel();

    m_statusPane = new QLabel(u"0.0 , 0.0"_qs, this);
    m_statusPane->setObjectName(u"StatusPane"_qs);
    m_statusPane->setAutoFillBackground(true);
    m_statusPane->setFrameShape(QFrame::Panel);
    m_statusPane->setFrameShadow(QFrame::Sunken);
    // Beside the pointer's place, where the last print went.
    m_printNotice = new QLabel(this);
    m_printNotice->setObjectName(u"PrintNotice"_qs);
    m_printNotice->setAutoFillBackground(true);
    m_printNotice->setFrameShape(QFrame::Panel);
    m_printNotice->setFrameShadow(QFrame::Sunken);

    // One item for each entry of ChequeItems, stored in m_items at the index of its kind. Each
    // starts 60 by 20 at the canvas origin until PlaceItems gives it its stored place.
    for (const ChequeItemNames &names : ChequeItems()) {
        auto *item = new DesignerItem(names.kind, this);
        item->setText(startCaption(names.kind));
        item->setGeometry(QRect(kCanvasOrigin, QSize(60, 20)));
        connect(item, &DesignerItem::pressed, this, &ChequeDesigner::selectItem);
        // Only an edit of the selected item updates the millimetre boxes.
        connect(item, &DesignerItem::geometryEdited, this, [this](DesignerItem *edited) {
            if (edited == m_selected)
                showItemMillimetres();
        });
        connect(item, &DesignerItem::hovered, this,
                [this](DesignerItem *over) { showPosition(over->pos() - kCanvasOrigin); });
        m_items[std::size_t(names.kind)] = item;
    }

    // Keys arrive both through this receiver and through the application-wide filter below, and
    // both paths call DesignerKeyDown.
    new KeyCommandReceiver(
        this, [this](QKeyEvent *key) { DesignerKeyDown(key); }, &DesignerKeyStroke);
    // customColor calls through this member. By default it opens QColorDialog, which returns an
    // invalid colour when cancelled.
    m_colorPicker = [this](const QColor &current) { return QColorDialog::getColor(current, this); };
    // The filter is application-wide, so key presses to any child reach eventFilter. The
    // destructor removes it.
    qApp->installEventFilter(this);
    // Sizes the window for the paper boxes' starting values; PrepareCanvas lays it out again once
    // a definition is open.
    relayout();
}

ChequeDesigner::~ChequeDesigner()
{
    qApp->removeEventFilter(this);
}

// Places are absolute. Column c starts at 8 + 190·c and row r at 6 + 24·r, and each box sits 62
// pixels right of its label. Example: the height box, in column 2 and row 1, stands at x 450 and y
// 30, before MirroredPlaces fits and mirrors it.
void ChequeDesigner::buildPaperPage(QWidget *page)
{
    m_descr = new QLineEdit(page);
    m_descr->setObjectName(u"descr"_qs);
    m_paperType = new QComboBox(page);
    m_paperType->setObjectName(u"paperType"_qs);
    m_paperType->addItems({u"A4"_qs, u"اندازه چک"_qs});
    m_pictureBox = new QLineEdit(page);
    m_pictureBox->setObjectName(u"pictureBox"_qs);
    QAction *choosePicture = AddEllipsisButton(m_pictureBox, m_pictureBox->objectName());
    connect(choosePicture, &QAction::triggered, this, &ChequeDesigner::ChoosePicture);
    m_orientation = new QComboBox(page);
    m_orientation->setObjectName(u"orientation"_qs);
    m_orientation->addItems({u"عمودي"_qs, u"افقي"_qs});
    m_paperWidth = millimetreBox(page, false);
    m_paperWidth->setObjectName(u"paperWidth"_qs);
    m_paperHeight = millimetreBox(page, false);
    m_paperHeight->setObjectName(u"paperHeight"_qs);
    // Both size boxes report only when editing ends. PaperSizeChanged tells them apart by sender.
    connect(m_paperWidth, &QSpinBox::editingFinished, this, &ChequeDesigner::PaperSizeChanged);
    connect(m_paperHeight, &QSpinBox::editingFinished, this, &ChequeDesigner::PaperSizeChanged);
    m_bankLabel = new QLabel(u"نام بانک"_qs, page);
    m_bankLabel->setObjectName(u"bankName"_qs);

    // Two rows of label and box, right to left as the window reads.
    const struct
    {
        const char16_t *label;
        QWidget *box;
        int column;
        int row;
        int width;
    } fields[] = {
        {u"شرح چک : ", m_descr, 0, 0, 160},    {u"نوع کاغذ :", m_paperType, 1, 0, 90},
        {u"تصوير :", m_pictureBox, 2, 0, 110}, {u"جهت چک :", m_orientation, 0, 1, 160},
        {u"طول :", m_paperWidth, 1, 1, 60},    {u"عرض :", m_paperHeight, 2, 1, 60},
    };
    for (const auto &field : fields) {
        auto *label = new QLabel(QString::fromUtf16(field.label), page);
        const int x = 8 + field.column * 190;
        const int y = 6 + field.row * 24;
        label->setGeometry(x, y, 60, 22);
        field.box->setGeometry(x + 62, y, field.width, 22);
    }
    auto *unit = new QLabel(u"ميليمتر"_qs, page);
    // The unit follows the width box: 8 + 190 + 62 + 62 = 322, just past the box's 60 pixels,
    // which end at 319.
    unit->setGeometry(8 + 1 * 190 + 62 + 62, 30, 50, 22);
    // Column 3 of the first row: x 578.
    m_bankLabel->setGeometry(8 + 3 * 190, 6, 120, 22);
}

void ChequeDesigner::buildItemPage(QWidget *page)
{
    // First row: font, size, alignment, bold, the text's colour and the end
    // text; second row: the item's box in millimetres and its fill.
    auto *fontLabel = new QLabel(u"نوع قلم :"_qs, page);
    fontLabel->setGeometry(8, 4, 50, 22);
    m_fontList = new QFontComboBox(page);
    m_fontList->setObjectName(u"fontName"_qs);
    // Only the fonts that write Persian; their names whole in the open list.
    m_fontList->setWritingSystem(QFontDatabase::Arabic);
    m_fontList->setGeometry(60, 4, 160, 22);
    m_fontList->view()->setMinimumWidth(260);
    // activated fires only on a user's choice, so setCurrentFont in loadItemProperties does not
    // rewrite the selected item.
    connect(m_fontList, &QComboBox::activated, this, [this] {
        const QString name = m_fontList->currentFont().family();
        changeItemFont([&name](ItemFont &font) { font.name = name; });
    });

    m_sizeList = new QComboBox(page);
    m_sizeList->setObjectName(u"fontSize"_qs);
    // Typed text is never added to the list. sizeConfirmed reads it when an entry is chosen or
    // Return is pressed.
    m_sizeList->setEditable(true);
    m_sizeList->setInsertPolicy(QComboBox::NoInsert);
    for (const char16_t *size : {u"6", u"7", u"8", u"9", u"10", u"11", u"12", u"14", u"16", u"18", u"20", u"22"})
        m_sizeList->addItem(QString::fromUtf16(size));
    m_sizeList->setMaxVisibleItems(12);
    // The list starts on size 8.
    m_sizeList->setCurrentIndex(m_sizeList->findText(u"8"_qs));
    m_sizeList->setGeometry(224, 4, 46, 22);
    connect(m_sizeList, &QComboBox::activated, this, &ChequeDesigner::sizeConfirmed);
    connect(m_sizeList->lineEdit(), &QLineEdit::returnPressed, this, &ChequeDesigner::sizeConfirmed);

    // The buttons stand as the sides they give: left on the left.
    auto *sides = new QButtonGroup(page);
    // QButtonGroup is exclusive by default, so only one side is checked at a time.
    auto sideButton = [&](const QString &caption, const QString &name, int x, VisualSide side) {
        auto *button = new QToolButton(page);
        button->setObjectName(name);
        button->setText(caption);
        button->setCheckable(true);
        button->setGeometry(x, 4, 22, 22);
        sides->addButton(button);
        connect(button, &QToolButton::clicked, this,
                [this, side] { changeItemFont([side](ItemFont &font) { font.alignment = side; }); });
        return button;
    };
    m_alignLeft = sideButton(u"L"_qs, u"alignLeft"_qs, 274, VisualSide::Left);
    m_alignCenter = sideButton(u"C"_qs, u"alignCenter"_qs, 298, VisualSide::Center);
    m_alignRight = sideButton(u"R"_qs, u"alignRight"_qs, 322, VisualSide::Right);
    m_alignCenter->setChecked(true);

    m_boldButton = new QToolButton(page);
    m_boldButton->setObjectName(u"boldButton"_qs);
    m_boldButton->setText(u"B"_qs);
    m_boldButton->setCheckable(true);
    QFont boldFace = m_boldButton->font();
    boldFace.setBold(true);
    m_boldButton->setFont(boldFace);
    m_boldButton->setGeometry(350, 4, 22, 22);
    // clicked passes the button's new checked state as down.
    connect(m_boldButton, &QToolButton::clicked, this,
            [this](bool down) { changeItemFont([down](ItemFont &font) { font.bold = down; }); });

    // A colour list with its label, wide enough for its longest entry and for
    // «دلخواه», the entry of a colour the list lacks, and its "..." for any
    // other colour.
    auto colorList = [&](const QString &caption, const QString &name, int x, int y,
                         std::initializer_list<std::pair<const char16_t *, qint64>> entries) {
        // Each entry carries its colour code as item data, and showColor and colorPicked find and
        // read entries by that data. A code with no valid QColor gets a transparent swatch.
        auto *label = new QLabel(caption, page);
        label->setGeometry(x, y, 56, 22);
        auto *list = new QComboBox(page);
        list->setObjectName(name);
        for (const auto &[entry, code] : entries) {
            QPixmap swatch(12, 12);
            const QColor colour = ChequeColor::toQColor(code);
            swatch.fill(colour.isValid() ? colour : QColor(Qt::transparent));
            list->addItem(QIcon(swatch), QString::fromUtf16(entry), QVariant::fromValue(code));
        }
        // Measured with «دلخواه» among the entries, then without it.
        list->addItem(kCustomColor);
        // The width is taken while the custom entry is present, so the list does not need to grow
        // when showColor adds one later.
        const int width = list->sizeHint().width();
        list->removeItem(list->count() - 1);
        list->setGeometry(x + 58, y, width, 22);
        auto *more = new QToolButton(page);
        more->setObjectName(name + u"Custom"_qs);
        more->setText(u"..."_qs);
        // The "..." button sits 2 pixels after the list.
        more->setGeometry(x + 58 + width + 2, y, 20, 22);
        connect(list, &QComboBox::activated, this, [this, list] { colorPicked(list); });
        connect(more, &QToolButton::clicked, this, [this, list] { customColor(list); });
        return list;
    };
    m_textColors = colorList(u"رنگ قلم :"_qs, u"textColor"_qs, 380, 4, {{u"سياه", 0}, {u"سفيد", 16777215}});

    const char16_t *labels[] = {u"طول :", u"عرض :", u"بالا :", u"چپ :"};
    // Four read-only boxes 93 pixels apart. showItemMillimetres fills them in the order width,
    // height, top, left.
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(QString::fromUtf16(labels[i]), page);
        label->setGeometry(8 + i * 93, 30, 34, 22);
        m_itemMm[i] = millimetreBox(page, true);
        m_itemMm[i]->setGeometry(44 + i * 93, 30, 52, 22);
    }
    m_itemMm[0]->setObjectName(u"itemWidth"_qs);
    m_itemMm[1]->setObjectName(u"itemHeight"_qs);
    m_itemMm[2]->setObjectName(u"itemTop"_qs);
    m_itemMm[3]->setObjectName(u"itemLeft"_qs);
    m_backColors = colorList(u"رنگ زمينه :"_qs, u"backColor"_qs, 380, 30,
                             {{u"سياه", 0},
                              {u"بي رنگ", ChequeColor::kNoColor},
                              {u"سفيد", 16777215},
                              {u"خاکستري", 8421504},
                              {u"سياه 2", 2434341}});

    // The end text, after the text's colour on the first row.
    const int endTextX = m_textColors->geometry().right() + 32;
    // endTextX is the text-colour list's right edge plus room for its "..." button and a gap,
    // because the list's width is only known once it has been measured.
    m_endTextLabel = new QLabel(u"متن انتها :"_qs, page);
    m_endTextLabel->setGeometry(endTextX, 4, 56, 22);
    m_endText = new QLineEdit(u"***/"_qs, page);
    m_endText->setObjectName(u"endText"_qs);
    m_endText->setGeometry(endTextX + 58, 4, 70, 22);
    // textEdited comes only from typing, so the setText in loadItemProperties writes nothing to
    // the database.
    connect(m_endText, &QLineEdit::textEdited, this, &ChequeDesigner::endTextEdited);
    connect(m_endText, &QLineEdit::editingFinished, this, &ChequeDesigner::endTextLeft);
}

// Every check box starts ticked. The four option boxes are stacked 22 pixels apart, the date group
// below them holds four boxes 20 pixels apart, and the four buttons follow 30 pixels apart.
void ChequeDesigner::buildRightPanel()
{
    m_rightPanel = new QWidget(this);
    m_rightPanel->setObjectName(u"RightPanel"_qs);
    auto checkBox = [this](const QString &caption, const QString &name, QWidget *parent) {
        auto *box = new QCheckBox(caption, parent);
        box->setObjectName(name);
        box->setChecked(true);
        return box;
    };
    m_slashesBox = checkBox(u"حواله کرد"_qs, u"havaleBox"_qs, m_rightPanel);
    m_tomanBox = checkBox(u"معادل به تومان"_qs, u"tomanBox"_qs, m_rightPanel);
    m_noErasureBox = checkBox(u"فاقد قلم خوردگي"_qs, u"ghalamBox"_qs, m_rightPanel);
    m_perforationAmountBox = checkBox(u"پرفراژ ديده شود"_qs, u"perfrajBox"_qs, m_rightPanel);
    auto *dateGroup = new QGroupBox(u" تاريخ   "_qs, m_rightPanel);
    m_summaryBox = checkBox(u"خلاصه"_qs, u"summaryBox"_qs, dateGroup);
    m_dayBox = checkBox(u"روز"_qs, u"dayBox"_qs, dateGroup);
    m_monthBox = checkBox(u"ماه "_qs, u"monthBox"_qs, dateGroup);
    m_yearBox = checkBox(u"سال"_qs, u"yearBox"_qs, dateGroup);
    int y = 0;
    for (QCheckBox *box : {m_slashesBox, m_tomanBox, m_noErasureBox, m_perforationAmountBox}) {
        box->setGeometry(2, y, 97, 20);
        y += 22;
    }
    // The group starts at y 88 and is 4·20 + 22 = 102 pixels high.
    dateGroup->setGeometry(2, y, 97, 4 * 20 + 22);
    int inner = 18;
    for (QCheckBox *box : {m_summaryBox, m_dayBox, m_monthBox, m_yearBox}) {
        box->setGeometry(4, inner, 89, 20);
        inner += 20;
    }
    // The buttons start at 88 + 106 = 194, just below the group.
    y += 4 * 20 + 26;
    m_saveButton = new QPushButton(u"ذخيره"_qs, m_rightPanel);
    m_saveButton->setObjectName(u"saveButton"_qs);
    m_printButton = new QPushButton(u"چاپ"_qs, m_rightPanel);
    m_printButton->setObjectName(u"printButton"_qs);
    m_choosePrinterButton = new QPushButton(u"انتخاب چاپگر"_qs, m_rightPanel);
    m_choosePrinterButton->setObjectName(u"choosePrinterButton"_qs);
    m_exitButton = new QPushButton(u"خروج"_qs, m_rightPanel);
    m_exitButton->setObjectName(u"exitButton"_qs);
    m_saveButton->setGeometry(2, y, 97, 26);
    m_printButton->setGeometry(2, y + 30, 97, 26);
    m_choosePrinterButton->setGeometry(2, y + 60, 97, 26);
    m_exitButton->setGeometry(2, y + 90, 97, 26);
    connect(m_printButton, &QPushButton::clicked, this, &ChequeDesigner::printClicked);
    connect(m_choosePrinterButton, &QPushButton::clicked, this, &ChequeDesigner::choosePrinterClicked);
    connect(m_tomanBox, &QCheckBox::toggled, this, &ChequeDesigner::tomanToggled);
    for (QCheckBox *box : {m_summaryBox, m_dayBox, m_monthBox, m_yearBox})
        connect(box, &QCheckBox::toggled, this, &ChequeDesigner::dateOptionChanged);

    // Any exception from the save is shown in a message, so a refused save leaves the designer
    // open.
    connect(m_saveButton, &QPushButton::clicked, this, [this] {
        try {
            SaveLayout();
        } catch (const std::exception &error) {
            reportError(error);
        }
    });
    // Exit goes through close(), so closeEvent's unsaved-layout question still applies.
    connect(m_exitButton, &QPushButton::clicked, this, &QWidget::close);
    // These three boxes show or hide their item as soon as they are toggled.
    connect(m_slashesBox, &QCheckBox::toggled, this,
            [this](bool on) { item(ChequeItemKind::Slashes)->setVisible(on); });
    connect(m_noErasureBox, &QCheckBox::toggled, this,
            [this](bool on) { item(ChequeItemKind::NoErasureSentence)->setVisible(on); });
    connect(m_perforationAmountBox, &QCheckBox::toggled, this,
            [this](bool on) { item(ChequeItemKind::PerforationAmount)->setVisible(on); });
}

// Built from the paper boxes' current values, not from m_row.
QRect ChequeDesigner::canvasRect() const
{
    return {kCanvasOrigin, CanvasSize(m_paperWidth->value(), m_paperHeight->value())};
}

// Every geometry comes from the client size for the paper boxes' values: the tabs on top, the rule
// line, a horizontal ruler ending 2 pixels past the canvas, a vertical ruler down to the status
// bar, the right panel beside the canvas, and a status line split at 110 pixels. The widget is
// then fixed to that size.
void ChequeDesigner::relayout()
{
    const QSize client = ClientSize(m_paperWidth->value(), m_paperHeight->value());
    const QRect canvas = canvasRect();
    m_pages->setGeometry(0, 0, client.width(), kPageControlHeight);
    m_ruleLine->setGeometry(0, kPageControlHeight, client.width(), kRuleLineHeight);
    const int panelTop = kPageControlHeight + kRuleLineHeight;
    const int rulerEnd = canvas.right() + 2;
    m_hRuler->setGeometry(0, panelTop, rulerEnd, kRulerSize);
    // The rulers' zero lines up with the canvas origin; the vertical one counts from its own top.
    m_hRuler->setZero(kCanvasOrigin.x());
    const int verticalTop = panelTop + kRulerSize;
    m_vRuler->setGeometry(0, verticalTop, kRulerSize, client.height() - verticalTop - kStatusBarHeight);
    m_vRuler->setZero(kCanvasOrigin.y() - verticalTop);
    m_rightPanel->setGeometry(canvas.right() + 2, panelTop, kRightPanelWidth,
                              client.height() - panelTop - kStatusBarHeight);
    constexpr int kPositionWidth = 110;
    m_statusPane->setGeometry(0, client.height() - kStatusBarHeight, kPositionWidth, kStatusBarHeight);
    m_printNotice->setGeometry(kPositionWidth, client.height() - kStatusBarHeight, client.width() - kPositionWidth,
                               kStatusBarHeight);
    setFixedSize(client);
}

void ChequeDesigner::requireDefinition() const
{
    // An id below 1 means no definition is open. Every change of the cheque or test data passes
    // this check first.
    if (m_row.id < 1)
        throw UserError(kChequeNotLoaded);
}

// A definition whose bank row is missing is treated like an unknown id, and nothing is changed
// before the throw.
void ChequeDesigner::OpenDefinition(int id)
{
    std::optional<ChequeDef> row = ChequeDefTable::ReadById(DM->Connection(), id);
    QString bankName;
    if (row) {
        SqlQuery query(DM->Connection());
        query.prepare(u"select bank_name from bank where bank_code = :bank_code"_qs);
        query.bindValue(u":bank_code"_qs, row->bank_code);
        if (!query.next())
            row.reset();
        else
            bankName = query.value(0).toString();
    }
    if (!row)
        throw UserError(kNoSuchChequeDef);
    m_row = *row;
    m_bankName = bankName;
    // The paper boxes take the stored sizes through DesignerMetrics::nearest. The last-size
    // members start at the same values, so PaperSizeChanged ignores a box left unchanged.
    m_paperWidth->setValue(int(DesignerMetrics::nearest(m_row.width)));
    m_paperHeight->setValue(int(DesignerMetrics::nearest(m_row.height)));
    m_lastPaperWidth = m_paperWidth->value();
    m_lastPaperHeight = m_paperHeight->value();
    setWindowTitle(bankName);
    m_bankLabel->setText(bankName);
}

void ChequeDesigner::PrepareCanvas(bool printMode)
{
    m_printMode = printMode;
    // Only a top-level designer loses its frame; one hosted inside another widget is left as it
    // is.
    if (isWindow())
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    relayout();
    m_pictureBox->setText(m_row.image_file);
    // The test-data tab is hidden in print mode.
    m_pages->setTabVisible(2, !printMode);
}

void ChequeDesigner::SetCheque(const ChequePrintInput &cheque)
{
    // Refused with no definition open; otherwise the cheque replaces m_input whole.
    requireDefinition();
    m_input = cheque;
}

void ChequeDesigner::SetTestAmount(Rials amount)
{
    setTestData(amount, m_testDate, m_testPayee);
}

void ChequeDesigner::SetTestPayee(const QString &text)
{
    setTestData(m_testAmount, m_testDate, text);
}

void ChequeDesigner::SetTestDate(const QString &date)
{
    setTestData(m_testAmount, date, m_testPayee);
}

void ChequeDesigner::setTestData(Rials amount, const QString &date, const QString &payee)
{
    requireDefinition();
    // Refused data leave the test data and the cheque shown as they were.
    ChequePrintInput input = ChequePrintInputFor(testLayout(), amount, date, payee, ChequeOptions::Stored(m_row));
    // In print mode the test values are still kept, but the cheque shown stays the one given to
    // SetCheque.
    m_testAmount = amount;
    m_testDate = date;
    m_testPayee = payee;
    if (!m_printMode)
        m_input = std::move(input);
}

ChequeDef ChequeDesigner::testLayout() const
{
    // Otherwise the date options stay as m_row has them.
    ChequeDef layout = m_row;
    // Until the items are placed the date options stand as built, not as
    // the layout has them.
    if (m_placed) {
        layout.date2_summary = m_summaryBox->isChecked();
        layout.date2_roz = m_dayBox->isChecked();
        layout.date2_mah = m_monthBox->isChecked();
        layout.date2_sal = m_yearBox->isChecked();
    }
    return layout;
}

// A missing file is replaced by the blank picture in the same folder, and the box then names the
// blank file, which a save would store. A file that reads as nothing leaves m_picture null, and
// paintEvent draws only the background.
void ChequeDesigner::LoadPicture(QString path)
{
    if (!QFileInfo::exists(path)) {
        ShowMsg(u"فايل "_qs + Isolated(path) + u"وجود ندارد، فايل خالي جايگزين شد"_qs);
        path = QFileInfo(path).path() + u'/' + kBlankChequePicture;
        m_pictureBox->setText(kBlankChequePicture);
    }
    QImageReader reader(path, "jpeg");
    m_picture = reader.read();
    update();
}

void ChequeDesigner::ChoosePicture()
{
    // The row takes the picture only when the layout is saved.
    if (const std::optional<QString> name = ChooseChequePicture(this)) {
        // The box and the canvas change at once.
        m_pictureBox->setText(*name);
        LoadPicture(ChequePictureFolder() + *name);
    }
}

void ChequeDesigner::PlaceItems()
{
    // An orientation other than p or l leaves the combo box as it is.
    if (m_row.paper_orientation == u"p")
        m_orientation->setCurrentIndex(0);
    else if (m_row.paper_orientation == u"l")
        m_orientation->setCurrentIndex(1);

    // Each item takes its stored rectangle, back colour and font. The font spec is parsed over the
    // item's current font, so parts the spec lacks stay as they were.
    for (ChequeItemKind kind : kPlacingOrder) {
        DesignerItem *box = item(kind);
        const ChequeItem &stored = m_row.item(kind);
        box->setGeometry(ScreenRect(stored));
        box->setBackColor(stored.backcolor);
        ItemFont font = box->itemFont();
        ParseFontSpec(stored.font, font);
        box->setItemFont(font);
    }

    m_summaryBox->setChecked(m_row.date2_summary);
    m_dayBox->setChecked(m_row.date2_roz);
    m_monthBox->setChecked(m_row.date2_mah);
    m_yearBox->setChecked(m_row.date2_sal);

    // Toman is always cleared, then the words are composed for the current amount.
    m_tomanBox->setChecked(false);
    composeAmountWords(m_input.amount);

    m_perforationAmountBox->setChecked(m_row.perfraj_visible);
    m_noErasureBox->setChecked(m_row.ghalam_visible);
    m_slashesBox->setChecked(m_row.havale_visible);
    // Visibility is set again directly, because setChecked emits toggled only when the state
    // actually changes.
    item(ChequeItemKind::PerforationAmount)->setVisible(m_row.perfraj_visible);
    item(ChequeItemKind::NoErasureSentence)->setVisible(m_row.ghalam_visible);
    item(ChequeItemKind::Slashes)->setVisible(m_row.havale_visible);

    m_descr->setText(m_row.descr);
    m_paperType->setCurrentIndex(m_row.paper_type == u"A4" ? 0 : 1);
    // The item tab is refilled for the selected item, if there is one.
    if (m_selected)
        loadItemProperties();
    // The paper size boxes may hold a size not yet saved: that stays a change.
    m_placed = shownLayout();
    // m_placed takes the row's sizes as OpenDefinition put them into the boxes.
    m_placed->width = DesignerMetrics::nearest(m_row.width);
    m_placed->height = DesignerMetrics::nearest(m_row.height);
}

int ChequeDesigner::composeAmountWords(Rials amount)
{
    DesignerItem *amountBox = item(ChequeItemKind::AmountWords);
    // For the input's own amount, the words already in m_input are used; any other amount gets the
    // designer's words. The result is wrapped to the item's width, and the line count is returned
    // for tomanToggled.
    const QString words = amount == m_input.amount ? m_input.amountWords : ChequeTexts::DesignerAmountWords(amount);
    const QString text = ChequeTexts::AmountInWordsText(amount, words, m_tomanBox->isChecked(), m_row.mablag_end);
    const auto wrapped = WrapToWidth(text, amountBox->width(), amountBox->font());
    amountBox->setText(wrapped.text);
    return wrapped.lines;
}

ChequeDef ChequeDesigner::shownLayout() const
{
    // Starting from m_row, columns no widget shows, such as the id, the bank and the end texts,
    // pass through unchanged.
    ChequeDef row = m_row;
    row.width = m_paperWidth->value();
    row.height = m_paperHeight->value();
    row.image_file = m_pictureBox->text();
    row.descr = m_descr->text();
    // Any index other than 0 stores Custom, and likewise l for the orientation.
    row.paper_type = m_paperType->currentIndex() == 0 ? u"A4"_qs : u"Custom"_qs;
    row.paper_orientation = m_orientation->currentIndex() == 0 ? u"p"_qs : u"l"_qs;
    for (const DesignerItem *box : m_items) {
        ChequeItem &stored = row.item(box->kind());
        StoreRect(box->geometry(), stored);
        stored.font = FormatFontSpec(box->itemFont());
        stored.backcolor = box->backColor();
    }
    row.date2_summary = m_summaryBox->isChecked();
    row.date2_roz = m_dayBox->isChecked();
    row.date2_mah = m_monthBox->isChecked();
    row.date2_sal = m_yearBox->isChecked();
    row.perfraj_visible = m_perforationAmountBox->isChecked();
    row.ghalam_visible = m_noErasureBox->isChecked();
    row.havale_visible = m_slashesBox->isChecked();
    return row;
}

void ChequeDesigner::SaveLayout()
{
    // The print page shows the designer to whoever prints; the layout stays
    // the administrator's.
    if (!RoleMay(RoleOf(DM->Connection(), DM->CurrentUser()), UserAction::ManageLayouts))
        throw UserError(u"نوع چک را فقط مدير نرم افزار تغيير مي دهد؛ براي چاپ به ذخيره آن نيازي نيست."_qs);
    // The role is checked first, then the layout is validated and written. Nothing below runs if
    // either step throws.
    const ChequeDef row = shownLayout();
    ValidateLayout(row);
    ChequeDefTable::UpdateLayout(DM->Connection(), row);
    // m_row and m_placed both take the saved row, so HasUnsavedLayout is false right after a save.
    m_row = row;
    m_placed = row;
}

bool ChequeDesigner::HasUnsavedLayout() const
{
    // False until PlaceItems has run, because m_placed is empty before that.
    return m_placed && shownLayout() != *m_placed;
}

void ChequeDesigner::selectItem(DesignerItem *clicked)
{
    // Shows the item tab, moves the selection mark to the clicked item and fills the tab from it.
    m_pages->setCurrentIndex(1);
    if (m_selected)
        m_selected->setSelected(false);
    m_selected = clicked;
    m_selected->setSelected(true);
    loadItemProperties();
    m_pages->setFocus();
}

void ChequeDesigner::loadItemProperties()
{
    const ItemFont &font = m_selected->itemFont();
    m_fontList->setCurrentFont(QFont(font.name));
    m_boldButton->setChecked(font.bold);
    (font.alignment == VisualSide::Center     ? m_alignCenter
         : font.alignment == VisualSide::Left ? m_alignLeft
                                              : m_alignRight)
        ->setChecked(true);
    const QString size = QString::number(font.size);
    // A size missing from the list is shown as text in the editable box.
    if (const int entry = m_sizeList->findText(size); entry >= 0)
        m_sizeList->setCurrentIndex(entry);
    else
        m_sizeList->setCurrentText(size);
    showColor(m_textColors, font.color);
    showColor(m_backColors, m_selected->backColor());
    showItemMillimetres();
    // Read from m_row, which endTextEdited keeps up to date.
    const QString *endText = endTextOf(m_row, m_selected->kind());
    m_endTextLabel->setVisible(endText);
    m_endText->setVisible(endText);
    if (endText)
        m_endText->setText(*endText);
}

bool ChequeDesigner::ColorInList(qint64 colour, const QComboBox *list)
{
    // Matched by the stored colour code, not by caption.
    return list->findData(QVariant::fromValue(colour)) >= 0;
}

void ChequeDesigner::showColor(QComboBox *list, qint64 colour)
{
    // A colour missing from the list is added as a custom entry with its swatch. Entries are never
    // removed, so the list grows by one for each new colour shown.
    if (!ColorInList(colour, list)) {
        QPixmap swatch(12, 12);
        const QColor shown = ChequeColor::toQColor(colour);
        swatch.fill(shown.isValid() ? shown : QColor(Qt::transparent));
        list->addItem(QIcon(swatch), kCustomColor, QVariant::fromValue(colour));
    }
    list->setCurrentIndex(list->findData(QVariant::fromValue(colour)));
}

void ChequeDesigner::colorPicked(QComboBox *list)
{
    if (!m_selected)
        return;
    // The back-colour list sets the item's fill directly. The text-colour list goes through
    // changeItemFont, which also rewraps.
    const qint64 colour = list->currentData().toLongLong();
    if (list == m_backColors)
        m_selected->setBackColor(colour);
    else
        changeItemFont([colour](ItemFont &font) { font.color = colour; });
}

void ChequeDesigner::customColor(QComboBox *list)
{
    // The picker starts on the list's current colour. A cancelled picker changes nothing;
    // otherwise the colour is added or selected in the list and applied as if it had been picked.
    const QColor chosen = m_colorPicker(ChequeColor::toQColor(list->currentData().toLongLong()));
    if (!chosen.isValid())
        return;
    showColor(list, ChequeColor::fromQColor(chosen));
    colorPicked(list);
}

void ChequeDesigner::changeItemFont(const std::function<void(ItemFont &)> &change)
{
    if (!m_selected)
        return;
    // The item's font is copied, changed and set back.
    ItemFont font = m_selected->itemFont();
    change(font);
    m_selected->setItemFont(font);
    // Rewraps the texts that depend on the font. A failure is shown, but the font change stays.
    try {
        refitAfterFontChange();
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void ChequeDesigner::refitAfterFontChange()
{
    // Only the amount in words and, when a date is set, the date in words are rewrapped. Other
    // items keep their text.
    if (m_selected->kind() == ChequeItemKind::AmountWords) {
        composeAmountWords(m_input.amount);
    } else if (m_selected->kind() == ChequeItemKind::Date2 && !m_input.date.trimmed().isEmpty()) {
        DesignerItem *dateBox = item(ChequeItemKind::Date2);
        dateBox->setText(WrapToWidth(m_input.dateWords, dateBox->width(), dateBox->font()).text);
    }
}

void ChequeDesigner::sizeConfirmed()
{
    if (!m_selected)
        return;
    const QString text = m_sizeList->currentText();
    bool whole = false;
    // Example: " 12 " gives 12, while "10.5" is reported and the box goes back to the selected
    // item's size.
    const int size = text.trimmed().toInt(&whole);
    if (!whole) {
        reportError(InvalidNumberError(u"«"_qs + Isolated(text) + u"» يک عدد صحيح معتبر نيست"_qs));
        m_sizeList->setCurrentText(QString::number(m_selected->itemFont().size));
        return;
    }
    changeItemFont([size](ItemFont &font) { font.size = size; });
}

void ChequeDesigner::endTextEdited(const QString &text)
{
    if (!m_selected)
        return;
    // Kinds without an end text are ignored.
    QString *column = endTextOf(m_row, m_selected->kind());
    if (!column)
        return;
    try {
        // Every keystroke writes the column to the database at once. m_row takes the text only
        // after the write succeeds.
        ChequeDefTable::UpdateEndText(DM->Connection(), m_row.id, m_selected->kind(), text);
    } catch (const std::exception &error) {
        reportError(error);
        return;
    }
    *column = text;
    // The column is stored already: it is no change left to save.
    if (m_placed)
        *endTextOf(*m_placed, m_selected->kind()) = text;
}

void ChequeDesigner::endTextLeft()
{
    if (!m_selected)
        return;
    try {
        // When editing ends, the selected item's text is rebuilt with the new end text. Other
        // kinds have nothing to rebuild.
        switch (m_selected->kind()) {
        case ChequeItemKind::Payee:
            m_selected->setText(m_input.payee + m_row.vajh_end);
            break;
        case ChequeItemKind::AmountDigits:
            m_selected->setText(ChequeTexts::GroupedAmount(m_input.amount) + m_row.mablag2_end);
            break;
        case ChequeItemKind::PerforationAmount:
            m_selected->setText(ChequeTexts::GroupedAmount(m_input.amount) + m_row.perfraj_end);
            break;
        case ChequeItemKind::AmountWords:
            composeAmountWords(m_input.amount);
            break;
        default:
            break;
        }
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void ChequeDesigner::showItemMillimetres()
{
    // Called only with an item selected. Top and left are measured from the canvas origin.
    const QRect box = m_selected->geometry();
    m_itemMm[0]->setValue(MillimetresOf(box.width()));
    m_itemMm[1]->setValue(MillimetresOf(box.height()));
    m_itemMm[2]->setValue(MillimetresOf(box.top() - kCanvasOrigin.y()));
    m_itemMm[3]->setValue(MillimetresOf(box.left() - kCanvasOrigin.x()));
}

bool ChequeDesigner::DesignerKeyDown(QKeyEvent *key)
{
    const int code = key->key();
    // Only arrow keys with Ctrl or Shift are handled; every other key returns false and goes on.
    if (code != Qt::Key_Left && code != Qt::Key_Right && code != Qt::Key_Up && code != Qt::Key_Down)
        return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // With both held, Ctrl wins and the item moves.
    if (!ctrl && !shift)
        return false;
    key->accept();
    // The key is accepted even when no item is selected, so it goes no further.
    if (!m_selected)
        return true;
    QRect box = m_selected->geometry();
    const int dx = code == Qt::Key_Left ? -1 : code == Qt::Key_Right ? 1 : 0;
    const int dy = code == Qt::Key_Up ? -1 : code == Qt::Key_Down ? 1 : 0;
    // Ctrl moves the item one pixel, and the ruler on that axis marks the new corner in
    // centimetres, pixels divided by ten times kPixelsPerMm.
    if (ctrl) {
        box.translate(dx, dy);
        const QPoint corner = box.topLeft() - kCanvasOrigin;
        if (dy != 0)
            m_vRuler->setMarker(corner.y() / (DesignerMetrics::kPixelsPerMm * 10.0));
        else
            m_hRuler->setMarker(corner.x() / (DesignerMetrics::kPixelsPerMm * 10.0));
    } else {
        // Shift grows or shrinks the item by one pixel, never below 1 by 1.
        box.setSize(QSize(std::max(1, box.width() + dx), std::max(1, box.height() + dy)));
    }
    m_selected->setGeometry(box);
    showItemMillimetres();
    return true;
}

void ChequeDesigner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole widget gets the canvas colour, and the picture is stretched over the canvas
    // rectangle.
    painter.fillRect(rect(), ChequeColor::toQColor(kCanvasColor));
    if (!m_picture.isNull())
        painter.drawImage(canvasRect(), m_picture);
}

void ChequeDesigner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, which come from the window system, are skipped, so the items are placed
    // only on shows the program asks for.
    if (event->spontaneous())
        return;
    try {
        LoadPicture(ChequePictureFolder() + m_pictureBox->text());
        PlaceItems();
        // In print mode the cheque's own options are ticked before the previews are composed.
        if (m_printMode)
            showOptions();
        showPreviews();
    } catch (const std::exception &error) {
        reportError(error);
    }
    // The first tab comes up even when a step above failed.
    m_pages->setCurrentIndex(0);
}

void ChequeDesigner::closeEvent(QCloseEvent *event)
{
    // The question is asked only outside print mode and when the layout differs from the last one
    // placed or saved. Yes saves, and a failed save keeps the window open; No closes without
    // saving; Cancel keeps it open.
    if (!m_printMode && HasUnsavedLayout()) {
        switch (
            MsgDlg(u"سند تغيير کرده و ذخيره نشده است ، ايا ذخيره شود؟"_qs, mtConfirmation, {mbYes, mbNo, mbCancel})) {
        case mrYes:
            try {
                SaveLayout();
            } catch (const std::exception &error) {
                reportError(error);
                event->ignore();
                return;
            }
            break;
        case mrNo:
            break;
        default:
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
    // formClosed is emitted only when the close was accepted.
    if (event->isAccepted())
        emit formClosed();
}

void ChequeDesigner::mousePressEvent(QMouseEvent *event)
{
    // A click on the designer's own background returns to the first tab.
    m_pages->setCurrentIndex(0);
    QWidget::mousePressEvent(event);
}

bool ChequeDesigner::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the application, this sees every key press. A key aimed at this widget or a
    // descendant is offered to DesignerKeyDown and swallowed when taken; keys for other widgets
    // pass untouched.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if ((widget == this || isAncestorOf(widget)) && DesignerKeyDown(static_cast<QKeyEvent *>(event)))
            return true;
    }
    // The payee is Persian: the keyboard follows.
    if (event->type() == QEvent::FocusIn && watched == m_payeeBox)
        Lang().setFarsiLang(true);
    // Only mouse moves over the designer itself update the pointer's place.
    if (event->type() == QEvent::MouseMove && watched == this)
        showPosition(static_cast<QMouseEvent *>(event)->position().toPoint() - kCanvasOrigin);
    return QWidget::eventFilter(watched, event);
}

void ChequeDesigner::showPosition(QPoint fromOrigin)
{
    // The rulers get centimetres, and the status line shows millimetres to one decimal, down
    // first, then across.
    const double pixelsPerCm = DesignerMetrics::kPixelsPerMm * 10.0;
    const double down = fromOrigin.y() / pixelsPerCm;
    const double across = fromOrigin.x() / pixelsPerCm;
    m_vRuler->setMarker(down);
    m_hRuler->setMarker(across);
    m_statusPane->setText(QString::number(down * 10.0, 'f', 1) + u" , "_qs + QString::number(across * 10.0, 'f', 1));
}

void ChequeDesigner::ResizeHost()
{
    // Without a parent there is nothing to resize.
    QWidget *host = parentWidget();
    if (!host)
        return;
    const QSize canvas = canvasRect().size();
    host->resize(canvas.width() + kCanvasOrigin.x() + kRightPanelWidth + 8,
                 canvas.height() + kCanvasOrigin.y() + kStatusBarHeight + 8);
    if (QWidget *outer = host->parentWidget()) {
        // When the host has its own parent, the host is moved to the middle of the width left free
        // there, half of it on each side, and its y is kept.
        const double free = outer->width() - canvas.width() - kCanvasOrigin.x() - kRightPanelWidth - 2;
        host->move(int(DesignerMetrics::nearest(free / 2)), host->y());
    }
}

void ChequeDesigner::PaperSizeChanged()
{
    // Any sender other than the height box counts as the width box.
    const bool widthBox = sender() != m_paperHeight;
    const int value = widthBox ? m_paperWidth->value() : m_paperHeight->value();
    int &last = widthBox ? m_lastPaperWidth : m_lastPaperHeight;
    // Editing that ends on the same value does nothing.
    if (value == last)
        return;
    try {
        ResizeHost();
        PrepareCanvas(m_printMode);
        LoadPicture(ChequePictureFolder() + m_pictureBox->text());
        PlaceItems();
    } catch (const std::exception &error) {
        reportError(error);
    }
    update();
    // last is updated even when a step failed, so the same value is not tried again.
    last = value;
}

void ChequeDesigner::reportError(const std::exception &error)
{
    // A modal error message with a single OK.
    MsgDlg(ErrorText(error), mtError, {mbOK});
}

void ChequeDesigner::buildTestPage(QWidget *page)
{
    // The test page's boxes feed amountConfirmed, dateConfirmed and payeeChanged.
    auto *amountLabel = new QLabel(u"مبلغ :"_qs, page);
    amountLabel->setGeometry(8, 4, 50, 22);
    m_amountBox = new QLineEdit(u"0"_qs, page);
    m_amountBox->setObjectName(u"testAmount"_qs);
    MakeAmountBox(m_amountBox);
    m_amountBox->setGeometry(60, 4, 140, 22);
    connect(m_amountBox, &QLineEdit::editingFinished, this, &ChequeDesigner::amountConfirmed);

    auto *dateLabel = new QLabel(u"تاريخ :"_qs, page);
    dateLabel->setGeometry(8, 30, 50, 22);
    m_dateBox = new QLineEdit(page);
    m_dateBox->setObjectName(u"testDate"_qs);
    // The mask takes digits in its places, shows blanks as underscores and keeps the slashes;
    // dateBoxDigits strips everything but the digits.
    m_dateBox->setInputMask(u"0000/00/00;_"_qs);
    m_dateBox->setAlignment(Qt::AlignCenter);
    // The digits and slashes run left to right inside the right-to-left window.
    m_dateBox->setLayoutDirection(Qt::LeftToRight);
    m_dateBox->setGeometry(60, 30, 140, 22);
    connect(m_dateBox, &QLineEdit::editingFinished, this, &ChequeDesigner::dateConfirmed);

    auto *payeeLabel = new QLabel(u"در وجه :"_qs, page);
    payeeLabel->setGeometry(220, 4, 50, 22);
    m_payeeBox = new QPlainTextEdit(page);
    m_payeeBox->setObjectName(u"testPayee"_qs);
    m_payeeBox->setGeometry(272, 4, 300, 48);
    connect(m_payeeBox, &QPlainTextEdit::textChanged, this, &ChequeDesigner::payeeChanged);
}

Rials ChequeDesigner::amountBoxValue() const
{
    // Text that AmountInBox cannot read counts as zero.
    return AmountInBox(m_amountBox->text()).value_or(0);
}

QString ChequeDesigner::dateBoxDigits() const
{
    QString digits;
    // Mask blanks are dropped, so a partly typed date gives fewer digits. Example: "1234/5_/__"
    // gives "12345".
    for (const QChar c : m_dateBox->text()) {
        if (c.isDigit())
            digits += c;
    }
    return digits;
}

void ChequeDesigner::widenToText(ChequeItemKind kind, double storedMm, bool keepRight, const QString &message)
{
    DesignerItem *box = item(kind);
    const double text = DesignerMetrics::textWidth(box->font(), box->text());
    // Nothing changes while the text fits the stored width in pixels.
    if (text <= DesignerMetrics::pixelsOf(storedMm))
        return;
    const int width = int(std::ceil(text));
    QRect rect = box->geometry();
    // With keepRight the box grows to the left and then 4 more pixels to the right; otherwise its
    // left edge stays. Example: a box at 100 that is 80 wide, with text needing 96, moves to 84,
    // becomes 100 wide and now ends at 183 instead of 179.
    if (keepRight) {
        rect.moveLeft(rect.left() + rect.width() - width);
        rect.setWidth(width + 4);
    } else {
        rect.setWidth(width);
    }
    box->setGeometry(rect);
    ShowMsg(message);
}

void ChequeDesigner::showOptions()
{
    // Toman first: ticking it composes the words as the amount box stands.
    m_tomanBox->setChecked(m_input.toman);
    m_slashesBox->setChecked(m_input.slashes);
    m_perforationAmountBox->setChecked(m_input.perforation);
    m_noErasureBox->setChecked(m_input.noErasure);
}

void ChequeDesigner::showPreviews()
{
    // Fills the amount box and every item from m_input, widening boxes that are too narrow and
    // showing a message each time.
    const QString digits = ChequeTexts::GroupedAmount(m_input.amount);
    m_amountBox->setText(digits);
    DesignerItem *digitsBox = item(ChequeItemKind::AmountDigits);
    digitsBox->setText(digits + m_row.mablag2_end);
    item(ChequeItemKind::PerforationAmount)->setText(digits + m_row.perfraj_end);
    // The cheque's input holds the width its digits need: the box takes it
    // when it is more than the stored width.
    if (m_input.amountDigitsWidth > DesignerMetrics::pixelsOf(m_row.item(ChequeItemKind::AmountDigits).width)) {
        digitsBox->resize(int(m_input.amountDigitsWidth), digitsBox->height());
        ShowMsg(u"طول محل پيش بيني شده براي مبلغ به عدد کم بود ، نرم افزار بصورت هوشمند افزايش داد"_qs);
    }

    m_dateBox->setText(m_input.date);
    {
        // Blocked so that setting the payee does not run payeeChanged and SetTestPayee.
        const QSignalBlocker quiet(m_payeeBox);
        m_payeeBox->setPlainText(m_input.payee);
    }
    item(ChequeItemKind::Payee)->setText(m_input.payee + m_row.vajh_end);

    composeAmountWords(m_input.amount);

    // The date in words is widened from the right, the date in digits from the left.
    item(ChequeItemKind::Date2)->setText(m_input.dateWords);
    widenToText(ChequeItemKind::Date2, m_row.item(ChequeItemKind::Date2).width, true,
                u"محل پيش بيني شده براي تاريخ به حروف کم بود ، نرم افزار بصورت هوشمند افزايش داد"_qs);

    // The date in digits is SlashDate of the input's date.
    item(ChequeItemKind::Date)->setText(SolarHijri::SlashDate(m_input.date));
    widenToText(ChequeItemKind::Date, m_row.item(ChequeItemKind::Date).width, false,
                u"محل پيش بيني شده براي تاريخ به عدد کم بود ، نرم افزار بصورت هوشمند افزايش داد"_qs);
}

void ChequeDesigner::amountConfirmed()
{
    try {
        // The box is rewritten grouped, the two digit items and the words follow, and then the
        // test data take the amount. Any failure is shown.
        const Rials amount = amountBoxValue();
        const QString digits = ChequeTexts::GroupedAmount(amount);
        m_amountBox->setText(digits);
        item(ChequeItemKind::AmountDigits)->setText(digits + m_row.mablag2_end);
        item(ChequeItemKind::PerforationAmount)->setText(digits + m_row.perfraj_end);
        composeAmountWords(amount);
        SetTestAmount(amount);
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void ChequeDesigner::dateConfirmed()
{
    try {
        const QString digits = dateBoxDigits();
        // The date is validated before anything changes.
        ChequeTexts::ValidateChequeDate(digits);
        SetTestDate(digits);
        item(ChequeItemKind::Date2)->setText(m_input.dateWords);
        // An empty date leaves the date-in-digits item empty.
        item(ChequeItemKind::Date)->setText(digits.isEmpty() ? QString() : m_dateBox->text());
    } catch (const std::exception &error) {
        reportError(error);
        // The preview keeps the last good date: the refused one stays in the
        // box, chosen, to be typed over.
        m_pages->setCurrentIndex(2);
        m_dateBox->setFocus();
        m_dateBox->selectAll();
    }
}

void ChequeDesigner::payeeChanged()
{
    // Runs on every change of the text, and the item shows it with its end text at once.
    const QString text = m_payeeBox->toPlainText();
    item(ChequeItemKind::Payee)->setText(text + m_row.vajh_end);
    try {
        SetTestPayee(text);
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void ChequeDesigner::tomanToggled(bool on)
{
    try {
        // Two refusals untick the box: an amount that cannot be shown in toman, or words that need
        // more than two lines. Unticking runs this slot again with on false.
        if (on && !ChequeTexts::IsTomanConvertible(m_input.amount)) {
            ShowMsg(kTomanNeedsWholeTens);
            m_tomanBox->setChecked(false); // composes the Rial text
            return;
        }
        // lines is the wrapped line count that composeAmountWords returns.
        const int lines = composeAmountWords(m_input.amount);
        if (on && lines > 2) {
            ShowMsg(kTomanNeedsThreeLines);
            m_tomanBox->setChecked(false);
        }
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void ChequeDesigner::dateOptionChanged()
{
    // A date box holding only slashes and blanks changes nothing.
    if (m_dateBox->text().remove(u'/').remove(u'_').trimmed().isEmpty())
        return;
    try {
        // A cheque given to print keeps its date; the test date is the one in the box.
        if (m_printMode)
            m_input.dateWords =
                ChequeTexts::DesignerDateWords(m_input.date, m_summaryBox->isChecked(), m_dayBox->isChecked(),
                                               m_monthBox->isChecked(), m_yearBox->isChecked());
        else
            SetTestDate(dateBoxDigits());
        item(ChequeItemKind::Date2)->setText(m_input.dateWords);
    } catch (const std::exception &error) {
        reportError(error);
    }
}

ChequePrintInput ChequeDesigner::PrintInput() const
{
    // Starts from m_input, then takes the layout id, the option boxes and the current widths and
    // font of the two amount items, so a print follows what the screen shows.
    ChequePrintInput input = m_input;
    input.layoutId = m_row.id;
    input.toman = m_tomanBox->isChecked();
    input.slashes = m_slashesBox->isChecked();
    input.perforation = m_perforationAmountBox->isChecked();
    input.noErasure = m_noErasureBox->isChecked();
    input.amountDigitsWidth = item(ChequeItemKind::AmountDigits)->width();
    input.amountWordsWidth = item(ChequeItemKind::AmountWords)->width();
    input.amountWordsFont = item(ChequeItemKind::AmountWords)->itemFont();
    return input;
}

void ChequeDesigner::printClicked()
{
    // Uses the stored output when there is one, otherwise LayoutOutput for this definition and the
    // printers available.
    printTo(m_printOutput ? *m_printOutput : LayoutOutput(m_row.id, QPrinterInfo::availablePrinterNames()));
}

void ChequeDesigner::choosePrinterClicked()
{
    // Starts on the stored output's target or on the printer remembered for this definition.
    // m_choosePrinter, when set, replaces the dialog.
    const QString current = m_printOutput ? m_printOutput->target : RememberedPrinter(m_row.id);
    const std::optional<ChosenOutput> chosen =
        m_choosePrinter ? m_choosePrinter(current) : ChoosePrinterInDialog(this, current);
    if (!chosen)
        return;
    // A chosen printer is remembered for the definition, and the stored output is dropped. A PDF
    // file is used once and not remembered.
    if (chosen->remember) {
        RememberPrinter(m_row.id, chosen->output.target);
        m_printOutput.reset();
    }
    printTo(chosen->output);
}

std::optional<ChequeDesigner::ChosenOutput> ChequeDesigner::ChoosePrinterInDialog(QWidget *parent,
                                                                                  const QString &current)
{
    QPrinter printer;
    if (!current.isEmpty())
        printer.setPrinterName(current);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(u"انتخاب چاپگر"_qs);
    // One cheque a page, all of it: only where it goes is chosen.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // A PDF output with a file name gives a PDF target; anything else gives the printer's name.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return ChosenOutput{ChequeOutput::toPdf(printer.outputFileName()), false};
    return ChosenOutput{ChequeOutput::toPrinter(printer.printerName()), true};
}

void ChequeDesigner::printTo(const ChequeOutput &output)
{
    // Cleared first, so a failed or declined print leaves the notice empty.
    m_printNotice->clear();
    try {
        // m_mayPrint can decline a print without any message.
        if (m_mayPrint && !m_mayPrint())
            return;
        const ChequePrintInput input = PrintInput();
        // m_print, when set, is called instead of PrintCheque.
        if (m_print)
            m_print(input, output);
        else
            PrintCheque(DM->Connection(), DM->ReportsFolder(), input, output);
        m_printNotice->setText(PrintedNotice(u"چک"_qs, output));
    } catch (const std::exception &error) {
        reportError(error);
    }
}
