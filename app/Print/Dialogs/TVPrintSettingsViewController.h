#pragma once
// The sheet that opens over a document window before a label prints on an SDK
// printer: copies and collation, numbering, the record range of a linked
// database or address book, the cut options and mirror printing, and the way
// to the advanced settings, the preview and the print. Its choices reach the
// preview and the print only through the settings store (setPrintSettings).
#include "AppPreferences.h"
#include "Print/Dialogs/PreviewViewController.h"
#include "Print/Dialogs/PrintDetailViewController.h"
#include "Print/Dialogs/PrintProgressViewController.h"
#include "Print/Images/PrintImageProvider.h"
#include "Print/PrintDetailSettings.h"
#include "Print/Stepper/TVStepper.h"

#include "NCWPrinterType.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class NGXDocument;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TVPrintSettingsViewController : public QDialog, public PrintProgressViewControllerDelegate {
    Q_OBJECT
public:
    // `currentDocument` is the document of the window the sheet opens on: the
    // groups shown are chosen from it when the view loads.
    explicit TVPrintSettingsViewController(NGXDocument* currentDocument, QWidget* parent = nullptr);
    ~TVPrintSettingsViewController() override;

    // Sets up the controls and texts, and tells the window, the printer menu
    // and the media check that a print dialog is open.
    void viewDidLoad();
    NGXDocument* representedObject() const { return representedObject_.data(); }
    void setRepresentedObject(NGXDocument* document);

    // True while a sheet is on screen.
    static bool isShown;

    // ---- values (every assignment runs its observer)
    int64_t copies() const { return copies_; }
    void setCopies(int64_t value);
    void setCopiesStepperBinding(int64_t value);
    int64_t numberingCount() const { return numberingCount_; }
    void setNumberingCount(int64_t value);
    void setNumberingCountStepperBinding(int64_t value);
    int64_t recordStart() const { return recordStart_; }
    void setRecordStart(int64_t value);
    int64_t recordEnd() const { return recordEnd_; }
    void setRecordEnd(int64_t value);
    static constexpr int64_t copiesMin = 1, copiesMax = 9999;
    PrintDetailSettings& printDetailSettings() { return *printDetailSettings_; }
    const std::shared_ptr<PrintImageProvider>& printImageMaker() const { return printImageMaker_; }
    NCWPrinterType printerType() const;
    // The engine's printer name without the maker's name and its space (an
    // exact, case-sensitive match).
    static QString displayPrinterName(const QString& engineName);

    // Stores every choice into the settings store.
    void setPrintSettings();

    // ---- the flow
    // Stores the choices and shows the preview of the whole sheets over this one.
    void showPreview();
    void showDetail();
    // Stores the choices and opens the progress sheet, which prints.
    void startPrint();
    void cancel();
    // Escape and the title bar's close button cancel as the Cancel button
    // does: the window's printer menu and media check come back.
    void reject() override;
    void printProgressViewControllerDidClose(PrintProgressViewController* controller) override;
    PreviewViewController* previewViewController() const { return preview_.data(); }
    PrintDetailViewController* detailViewController() const { return detail_.data(); }
    PrintProgressViewController* progressViewController() const { return progress_.data(); }

    // ---- controls
    QLabel* printerNameField;
    QLabel* copyLabel;
    QLineEdit* copiesField;
    TVStepper* copiesStepper;
    QCheckBox* collateCheckButton;
    QLabel* collateImageView;
    QWidget* numberingStackView;
    QLabel* numberingLabel;
    QLabel* countLabel;
    QLineEdit* numberingCountTextField;
    TVStepper* numberingCountStepper;
    QToolButton* numberingDisclosure;
    QWidget* numberingSettingView;
    QCheckBox* numberingResetCheckButton;
    QCheckBox* numberingRestartCheckButton;
    QWidget* databaseStackView;
    QLabel* databaseLabel;
    QButtonGroup* databaseSettings;
    QWidget* databaseRangeView;
    QLineEdit* databaseStartTextField;
    QLineEdit* databaseEndTextField;
    QWidget* cutOptionStackView;
    QLabel* cutOptionLabel;
    QCheckBox* autoCutCheckButton;
    QCheckBox* halfCutCheckButton;
    QCheckBox* chainCheckButton;
    QCheckBox* specialTapeCheckButton;
    QCheckBox* cutAtEndCheckButton;
    QLabel* cutOptionIcon;
    QCheckBox* mirrorPrintCheckButton;
    QPushButton* showDetailButton;
    QPushButton* previewButton;
    QPushButton* printButton;
    QPushButton* cancelButton;
    // The name of the picture each image view shows.
    QString collateImageName() const { return collateImageName_; }
    QString cutOptionImageName() const { return cutOptionImageName_; }

    // ---- the text-field and check-box handling (public for the tests' sake
    // they are the sheet's own reactions)
    void controlTextDidChange(QLineEdit* field);
    void controlTextDidEndEditing(QLineEdit* field);
    void changeRestartForEachRecord(QCheckBox* sender);
    void changeCutOption();
    // The record choice's rows: 0 all, 1 selected, 2 the typed range.
    void changeDatabaseSetting(int selectedRow);
    void showNumberingDetailSettings(bool on);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool isEnableNumbering() const;
    bool isExistObjectLinkToDataBase() const;
    bool isExistObjectLinkToAddressBook() const;
    bool isMultiplePrint() const;
    bool isDatabaseAddressBookPrint() const;
    // Every printer offers its cut options.
    bool isEnableCutOption() const { return true; }

    void buildViews();
    void setupViews();
    void setupCutOptions();
    void setLanguage();
    void updatePrintSettings(NGXDocument& document);
    void updateCollateState();
    void changeCollateButton();
    void enableDatabaseRange(bool isEnable);
    void setCutOptionIcon();
    void setSpecialTapeState();
    void updateCopiesValue();
    void updateNumberingCount();
    void updateDatabaseRangesValue();
    void reflectCopiesValue();
    void reflectNumberingCount();
    void reflectDatabaseRangesValue();
    void close();
    // Tells every window that the sheet is closed: their Print, printer
    // menus and media check are theirs again.
    void announceClosed();

    QPointer<NGXDocument> currentDocument_;
    QPointer<NGXDocument> representedObject_;
    std::shared_ptr<PrintImageProvider> printImageMaker_;
    int64_t copies_ = 1;
    int64_t numberingCount_ = 1;
    int64_t numberingMin_ = 1, numberingMax_ = 9999;
    int64_t recordRangeMax_ = 0, recordRangeMin_ = 0;
    int64_t recordStart_ = 1, recordEnd_ = 1;
    Qt::CheckState backupEnableNumberingResetButtonState_ = Qt::Unchecked;
    std::shared_ptr<PrintDetailSettings> printDetailSettings_;
    QString collateImageName_, cutOptionImageName_;
    QPointer<PreviewViewController> preview_;
    QPointer<PrintDetailViewController> detail_;
    QPointer<PrintProgressViewController> progress_;
    bool closed_ = false;
    // viewDidLoad told every window that the sheet is open.
    bool announced_ = false;
};
