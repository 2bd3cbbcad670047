#pragma once

#include "common/Model.h"
#include "common/PrinterSpec.h"

// Turns a model into its PrinterSpec by walking the model's built-in block of
// tagged sections. Stateless: every operation works on its arguments only.
//
// A block is the 45-byte base section (tag 1) followed by the other sections in
// ascending tag order; numbers are most significant byte first. Each section
// parser returns the bytes its section occupies, or `length` (which ends the walk)
// when the byte at `position` is not its tag or the section would run past the end.
class PrinterSpecBuilder {
public:
    void getPrinterSpec(PrinterSpec& spec, Model model);
    void parsePrinterSpec(const unsigned char* block, int length, PrinterSpec& spec);
    void duplicateBluetoothSpecToBLE(PrinterSpec& spec);

    int parseBaseInfo(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseVariousMode(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseAdvancedMode(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseAdditionMedia(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseFYFeed(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseMode9(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseSupportFun(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseBluetoothSetting(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseNetSetting(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parsePowerSetting(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parsePrinterSetting(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parsePaperKind(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseSpaceCommand(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parsePrinterInfo(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseDensity(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseColorInfo(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseTemplateInfo(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseTubeInfo(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseFirmUpdateInfo(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseCompress(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseChangeStatusMode(const unsigned char* block, int length, PrinterSpec& spec, int position);
    int parseCommandProtocol(const unsigned char* block, int length, PrinterSpec& spec, int position);
};
