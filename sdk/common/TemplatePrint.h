#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "common/BasePrinter.h"
#include "common/RasterPrintOption.h"

// Prints a template stored in the printer with new texts in its objects: the
// session builds the NXT command stream (mode switch, template select, object
// texts, print) and sends it once per copy, following the print status between
// copies. The stream is built in one buffer shared by the process, guarded by
// its own lock; a job holds SessionLock while it builds and sends.
class TemplatePrint : public BasePrinter {
public:
    TemplatePrint(Port port, CommunicationObserver* observer, Model model, RasterPrintOption& option);
    TemplatePrint(Model model, Port port);
    ~TemplatePrint() override = default;

    // Starts a command for stored template 1 to 99.
    bool initNXTCommand(int templateNumber);
    // The new content of the object selected last.
    bool replaceText(unsigned char* text, int length);
    bool replaceTextIndex(unsigned char* text, int length, int objectNumber);
    bool replaceTextName(unsigned char* text, int textLength, unsigned char* name, int nameLength);
    bool addToNXTCommand(unsigned char* data, int length);
    void addStringToTemplateCommand(const std::string& text);
    bool printNXTCommand();

    // A copy of the command built so far.
    static std::vector<unsigned char> command();

private:
    bool supported() const;
    static void append(const unsigned char* data, int length);

    static std::vector<unsigned char> template_print_command_;
    static std::mutex command_mutex_;

    RasterPrintOption option;
};
