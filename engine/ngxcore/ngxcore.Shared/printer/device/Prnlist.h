#pragma once
// The process-wide list of printer objects: one object per printer the engine
// has been asked about, created on first request and kept until process exit,
// and the current printer remembered by name and model ID.
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <utility>

namespace ngxcore {

class CNXPrinter;

// Guards printer creation and the current printer. Taken before the
// registry lock when both are held, never after it.
extern std::mutex mtxPrinterList;

// The registry enumeration levels the creation fallback tries in turn.
extern const uint16_t wPrinterFlag[3];

class CPrinterList {
public:
    CPrinterList() = default;
    virtual ~CPrinterList();
    CPrinterList(const CPrinterList&) = delete;
    CPrinterList& operator=(const CPrinterList&) = delete;

    // The printer object of a name (or model ID), created when needed; null
    // when no printer at all can be created. The list keeps ownership.
    CNXPrinter* CreateNxPrinter(const char16_t* name, uint32_t modelID, bool flag);
    // With a model ID other than 0 the first printer of that ID, else the
    // first of that name; null when none.
    CNXPrinter* GetNxPrinter(const char16_t* name, uint32_t modelID);
    // Takes ownership; a null printer is not added.
    CNXPrinter* AddNxPrinter(CNXPrinter* printer);
    bool CreatePrinterFromList(CNXPrinter* printer, uint16_t level);
    std::u16string GetPrinterName(CNXPrinter* printer);

    void SetCurrentPrinter(CNXPrinter* printer);
    void SetCurrentPrinter(const char16_t* name, uint32_t modelID);
    bool SetPrinterDefault(const char16_t* name, bool flag);
    CNXPrinter* GetCurrentPrinter();
    bool GetCurrentPrinterName(std::u16string& out, bool asID);
    bool GetDefaultPrinterName(std::u16string& out);

    // Deletes every printer object and forgets the current printer, so a test
    // can start from a fresh list. Pointers handed out before become invalid;
    // the engine itself never calls this.
    void ResetForTesting();

    std::list<CNXPrinter*> m_listPrinter;  // creation order; owned
    std::u16string m_strCurrentName;
    uint32_t m_dwCurrentID = 0;

private:
    void DeleteAll();
    std::pair<std::u16string, uint32_t> CurrentNameAndID();
};

// The one process-wide printer list, made before the engine starts and
// destroyed at process exit.
extern CPrinterList PrnList;
// Its address; never null.
CPrinterList* GetPrinterList();

}  // namespace ngxcore
