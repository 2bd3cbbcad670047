#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/BasePrinter.h"
#include "common/RasterPrintOption.h"
#include "common/TemplateHeader.h"

// The block walk of a kvf package: each step checks what is really left.
namespace FileTransfer_inner {
bool skipDataWithSize(const std::vector<unsigned char>& data, std::size_t& position, std::size_t count);
bool skipKVFData(const std::vector<unsigned char>& data, std::size_t& position);
}  // namespace FileTransfer_inner

// The session that moves files into a printer: vq3 and kvf packages
// (templates, firmware and other printer data), the template list, template
// upload and removal, and the firmware version and update. Outcomes go to
// PrinterStatus::error_code_. A session holds at most one loaded file.
class FileTransfer : public BasePrinter {
public:
    // Data kinds a template upload must never carry, and the kind sent without
    // its header to printers that report no status during template commands.
    static constexpr uint16_t kDataKindFirm1 = 0x0601;
    static constexpr uint16_t kDataKindFirm2 = 0x0611;
    static constexpr uint16_t kDataKindRawBody = 0x0B00;

    FileTransfer(Port port, CommunicationObserver* observer, Model model, RasterPrintOption& option);
    FileTransfer(Model model, Port port);
    ~FileTransfer() override;

    void finish();
    int getBatteryWeak();
    int getBootMode();
    bool changeTransferMode();
    bool initTemplateTransfer();
    bool transfer(std::string path, bool checkKind);
    int sendTemplate(int total, int offset);
    bool getVq3Data(std::string path);
    bool transferVq3(bool checkKind);
    bool vq3modelcheck();
    static void intToByteArray(unsigned char bytes[4], uint32_t value);
    static uint32_t byteArrayToInt();

    // kvf packages.
    bool getKvfData(std::string path);
    bool kvfModelcheck();
    bool transferKvf(bool checkKind);
    bool transferSingleKvf(const std::vector<unsigned char>& unit, bool checkKind);

    // Header records and the template list.
    TemplateHeader getHeaderFromTemplateData(std::vector<unsigned char> data);
    TemplateHeader getHeaderFromTemplateFile(std::string path);
    uint16_t getDataKind(std::string path);
    static bool checkTemplateHeaderInfo(const unsigned char* record);
    bool getTemplateList(std::vector<TemplateHeader>& list);
    bool getTemplateListFromESPCommand(std::vector<unsigned char>& raw);
    bool getTemplateListFromMIB(std::vector<unsigned char>& raw);
    bool getTemplateHeaderNumWithMIB(int32_t& count);
    bool getTemplateHeaderWithMIB(int32_t count, std::vector<unsigned char>& raw);
    static bool convertByteFromMIB(const std::string& text, std::vector<unsigned char>& bytes);
    bool convertTemplateInfoFromByte(std::vector<unsigned char> raw, std::vector<TemplateHeader>& list);

    // Versions and firmware.
    static std::string getFirmFileVer(const unsigned char* record, int length);
    static std::string getGKFirmFileVer(const unsigned char* record, int length);
    std::string getFileVersion(std::string path);
    std::string getFirmVer();
    bool isDiffVersion(std::string path, bool* couldNotCompare);
    bool isSupportedFirmVer();
    static bool isSupportedFirmType(TemplateHeader header);
    bool updateFirm(std::string path);

    // Template upload and removal.
    bool uploadTemplate(std::vector<std::string> paths);
    bool transferTemplate(std::vector<std::string> paths, uint64_t count);
    bool transferTemplateForNXS120(std::vector<std::string> paths, uint64_t count);
    bool checkToUploadTmpl();
    bool removeTemplate(const int32_t* keys, int32_t count);
    bool removeTemplateInPrinter(unsigned char* record, int32_t length);

    // Where the first header record lies in `data`: a record counts only when
    // the bytes read of it (kind and version) are inside. -1 when there is none.
    static long findHeaderRecord(const unsigned char* data, std::size_t size);

protected:
    // Loads the whole file into fileData; false when it cannot be read.
    bool load(const std::string& path);

    int32_t headerLength = 0;
    std::unique_ptr<unsigned char[]> fileData;
    int32_t fileSize = 0;
    RasterPrintOption printOption;
};
