#pragma once

#include "DesignerItem.h"
#include "DesignerRuler.h"
#include "cheque/ChequeComposer.h"
#include "cheque/ChequeDef.h"
#include "texts/Rials.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QToolButton;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// The cheque designer: one cheque layout shown over its scanned picture at
// true size, its eight items moved and resized with the mouse or the keys,
// and saved back in millimetres. A host window embeds it and calls, in this
// order: OpenDefinition, PrepareCanvas, then in print mode SetCheque with the
// cheque to print, in layout mode SetTestAmount, SetTestPayee and SetTestDate,
// and shows it. Closing it (its exit button) destroys it and
// emits formClosed for the host. In layout mode, leaving with moves, sizes,
// fonts, colours or options that are not saved asks whether to save them
// first; in print mode the options serve one printing and nothing asks.
//
// Ctrl+arrow moves the selected item 1 pixel, Shift+arrow makes it 1 pixel
// taller (Down), shorter (Up), wider (Right) or narrower (Left), whichever
// control of the designer has the focus; the same strokes arrive as key names
// ("ctrl_left", "shift_down", ...) forwarded by the host.
class ChequeDesigner : public QWidget
{
    Q_OBJECT

public:
    explicit ChequeDesigner(QWidget *parent = nullptr);
    ~ChequeDesigner() override;

    // Loads the layout `id` with its bank's name. Throws UserError "اين نوع
    // چک وجود ندارد" when there is no such layout or its bank is gone.
    void OpenDefinition(int id);
    // Sizes the window for the paper in the size boxes, hides the test-data
    // page in print mode and puts the stored picture into the picture box.
    void PrepareCanvas(bool printMode);

    // The cheque to show and print, built for the loaded layout by
    // ChequePrintInputFor, given before the window shows: its texts, its
    // amount-in-digits box at the width the input holds, and its option
    // boxes in print mode. Throws UserError as the test data do before a
    // layout is loaded.
    void SetCheque(const ChequePrintInput &cheque);

    // The test data of layout mode: in layout mode the cheque shown and
    // printed is built from them by ChequePrintInputFor on the loaded layout
    // (the date in words as the date options stand once the items are
    // placed); in print mode they are checked and kept, and the cheque given
    // by SetCheque stays. Each throws UserError "ابتدا چک بايد مقدار دهي
    // شود" before a layout is loaded; SetTestAmount and SetTestDate throw
    // InvalidNumberError for an amount or a date without words, and keep the
    // data they held.
    void SetTestAmount(Rials amount);
    void SetTestPayee(const QString &text);
    void SetTestDate(const QString &date);

    Rials TestAmount() const { return m_testAmount; }
    QString TestDate() const { return m_testDate; }
    QString TestPayee() const { return m_testPayee; }
    // The words of the cheque shown.
    QString AmountWords() const { return m_input.amountWords; }
    QString DateWords() const { return m_input.dateWords; }

    // Reads `path` as the cheque picture; a file that is not there is told
    // and the blank picture of the same folder is taken instead.
    void LoadPicture(QString path);
    // The picture box's ellipsis: a picture brought into ChequePic/ with the
    // picture chooser is shown at once; the row keeps its picture until the
    // layout is saved.
    void ChoosePicture();
    // Puts every item and option where the loaded row has them.
    void PlaceItems();
    // Writes the layout as the window shows it into the loaded row.
    void SaveLayout();

    int DefinitionId() const { return m_row.id; }
    bool PrintMode() const { return m_printMode; }
    QString SelectedItem() const { return m_selected ? m_selected->name() : QString(); }
    DesignerItem *item(ChequeItemKind kind) const { return m_items[std::size_t(kind)]; }
    const QImage &picture() const { return m_picture; }
    QRect canvasRect() const;

    // Runs a key stroke as the designer's own: true when it was consumed.
    bool DesignerKeyDown(QKeyEvent *key);

    // The size box left with a new paper size: the host's panel and the
    // window take the new size, and the stored layout is loaded again, so
    // unsaved moves are dropped. The size itself is stored only by SaveLayout.
    void PaperSizeChanged();
    // The host's panel sized and centred for the paper in the size boxes.
    void ResizeHost();

    // The colour dialog of the item page's "..." buttons: given the list's
    // colour, the colour the user confirmed, or an invalid colour when the
    // user cancelled. The platform's colour dialog unless a test sets another.
    // Where the print button sends the cheque: the default printer unless a
    // test sets another.
    void setPrintOutput(const ChequeOutput &output) { m_printOutput = output; }
    // The button «انتخاب چاپگر» asks where this layout's cheques go (by
    // default the system's print dialog); the printer chosen is remembered for
    // the layout (RememberPrinter) and the cheque printed there. A file
    // chosen in the dialog takes this one printing only. Nothing chosen
    // prints nothing.
    struct ChosenOutput
    {
        ChequeOutput output;
        bool remember = false;
    };
    using ChoosePrinter = std::function<std::optional<ChosenOutput>(const QString &current)>;
    void setPrinterChooser(ChoosePrinter choose) { m_choosePrinter = std::move(choose); }
    // The system's print dialog, opened on `current` (empty: the default).
    static std::optional<ChosenOutput> ChoosePrinterInDialog(QWidget *parent, const QString &current);
    // What the host does around the print button: `mayPrint` is asked first
    // (false prints nothing), `print` prints the cheque in the host's way
    // (logging it with the output) instead of the composer's plain print.
    using MayPrint = std::function<bool()>;
    using Print = std::function<void(const ChequePrintInput &input, const ChequeOutput &output)>;
    void setPrintHooks(MayPrint mayPrint, Print print)
    {
        m_mayPrint = std::move(mayPrint);
        m_print = std::move(print);
    }
    // What the print button hands the composer: the cheque shown, with what
    // was changed on the window for this printing: the option boxes and the
    // date options as they stand, and the two amount boxes as the window
    // shows them.
    ChequePrintInput PrintInput() const;

    using ColorPicker = std::function<QColor(const QColor &current)>;
    void setColorPicker(ColorPicker picker) { m_colorPicker = std::move(picker); }

    // True when `colour` is the colour of one of the list's entries.
    static bool ColorInList(qint64 colour, const QComboBox *list);

    // True when the layout shown differs from the one last loaded or saved.
    bool HasUnsavedLayout() const;

    const DesignerRuler *horizontalRuler() const { return m_hRuler; }
    const DesignerRuler *verticalRuler() const { return m_vRuler; }

signals:
    void formClosed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPaperPage(QWidget *page);
    void buildItemPage(QWidget *page);
    void buildRightPanel();
    void buildTestPage(QWidget *page);
    // Takes new test data, all or none of them.
    void setTestData(Rials amount, const QString &date, const QString &payee);
    // The loaded layout the test data are shown on.
    ChequeDef testLayout() const;
    // The option boxes as the given cheque has them.
    void showOptions();
    // The previews of the show step, with the widening of the amount in
    // digits to the cheque's width for it and of both dates when their texts
    // do not fit the stored widths.
    void showPreviews();
    // Widens `box` to `textWidth` when that is more than `storedMm` allows,
    // keeping its right edge when `keepRight`, and tells `message`.
    void widenToText(ChequeItemKind kind, double storedMm, bool keepRight, const QString &message);
    void amountConfirmed();
    void dateConfirmed();
    void payeeChanged();
    void tomanToggled(bool on);
    void dateOptionChanged();
    void printClicked();
    void choosePrinterClicked();
    void printTo(const ChequeOutput &output);
    // The amount box's value, in Rials.
    Rials amountBoxValue() const;
    // The date box's digits, empty when it holds none.
    QString dateBoxDigits() const;
    void selectItem(DesignerItem *item);
    void showItemMillimetres();
    // The item page set from the selected item.
    void loadItemProperties();
    // Applies `change` to the selected item's font, then refreshes the texts
    // that depend on its width in that font.
    void changeItemFont(const std::function<void(ItemFont &)> &change);
    void refitAfterFontChange();
    void sizeConfirmed();
    void colorPicked(QComboBox *list);
    void customColor(QComboBox *list);
    // Selects the entry of `colour`, adding it as a custom entry when the
    // list has none.
    static void showColor(QComboBox *list, qint64 colour);
    void endTextEdited(const QString &text);
    void endTextLeft();
    // The amount in words for `amount`, broken into lines that fit AmtStr;
    // gives the number of lines.
    int composeAmountWords(Rials amount);
    // The layout as the window shows it, on the loaded row.
    ChequeDef shownLayout() const;
    // The rulers' markers and the status pane at a distance from the canvas
    // origin, in pixels.
    void showPosition(QPoint fromOrigin);
    void relayout();
    void reportError(const std::exception &error);
    void requireDefinition() const;

    ChequeDef m_row;
    QString m_bankName;
    bool m_printMode = false;
    QImage m_picture;
    std::array<DesignerItem *, kChequeItemCount> m_items{};
    DesignerItem *m_selected = nullptr;

    Rials m_testAmount = 0;
    QString m_testDate;
    QString m_testPayee;
    // The cheque shown and printed.
    ChequePrintInput m_input;

    QTabWidget *m_pages = nullptr;
    QWidget *m_ruleLine = nullptr;
    QLineEdit *m_descr = nullptr;
    QComboBox *m_paperType = nullptr;
    QLineEdit *m_pictureBox = nullptr;
    QComboBox *m_orientation = nullptr;
    QSpinBox *m_paperWidth = nullptr;
    QSpinBox *m_paperHeight = nullptr;
    QLabel *m_bankLabel = nullptr;
    std::array<QSpinBox *, 4> m_itemMm{}; // width, height, top, left
    QFontComboBox *m_fontList = nullptr;
    QComboBox *m_sizeList = nullptr;
    QToolButton *m_alignLeft = nullptr;
    QToolButton *m_alignCenter = nullptr;
    QToolButton *m_alignRight = nullptr;
    QToolButton *m_boldButton = nullptr;
    QComboBox *m_textColors = nullptr;
    QComboBox *m_backColors = nullptr;
    QLabel *m_endTextLabel = nullptr;
    QLineEdit *m_endText = nullptr;
    ColorPicker m_colorPicker;
    // The layout as it was last loaded or saved, to tell unsaved changes.
    std::optional<ChequeDef> m_placed;

    int m_lastPaperWidth = 0;
    int m_lastPaperHeight = 0;
    DesignerRuler *m_hRuler = nullptr;
    DesignerRuler *m_vRuler = nullptr;
    QWidget *m_rightPanel = nullptr;
    QCheckBox *m_slashesBox = nullptr;
    QCheckBox *m_tomanBox = nullptr;
    QCheckBox *m_noErasureBox = nullptr;
    QCheckBox *m_perforationAmountBox = nullptr;
    QCheckBox *m_summaryBox = nullptr;
    QCheckBox *m_dayBox = nullptr;
    QCheckBox *m_monthBox = nullptr;
    QCheckBox *m_yearBox = nullptr;
    QLineEdit *m_amountBox = nullptr;
    QLineEdit *m_dateBox = nullptr;
    QPlainTextEdit *m_payeeBox = nullptr;
    QPushButton *m_printButton = nullptr;
    // Set by the host: every print goes there. Else the layout's
    // remembered printer, or the default one.
    std::optional<ChequeOutput> m_printOutput;
    ChoosePrinter m_choosePrinter;
    QPushButton *m_choosePrinterButton = nullptr;
    MayPrint m_mayPrint;
    Print m_print;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_exitButton = nullptr;
    QLabel *m_statusPane = nullptr;
    QLabel *m_printNotice = nullptr;
};

inline const QString kNoSuchChequeDef = QStringLiteral("اين نوع چک وجود ندارد");
inline const QString kCustomColor = QStringLiteral("دلخواه");
inline const QString kChequeNotLoaded = QStringLiteral("ابتدا چک بايد مقدار دهي شود");
