#pragma once
// The user's address book: every card of the .vcf files in the "contacts"
// folder of the application's data folder. The files are read again whenever
// the folder's files change; a broken card is left out, never half-read.
#include "Contacts/VCardContact.h"

#include <QString>

#include <mutex>
#include <optional>
#include <vector>

class AddressBook {
public:
    static AddressBook& shared();

    // The folder the cards are read from; tests point it elsewhere.
    QString folder();
    void setFolder(const QString& folder);

    // Cards in file-name order, each file's in the order it holds them.
    std::vector<VCardContact> contacts();
    // The first card with this UID (or the identifier made for a card
    // without one); none for the empty identifier.
    std::optional<VCardContact> contact(const std::string& identifier);

private:
    void refreshLocked();
    static std::string madeIdentifier(const QString& fileName, size_t index, const VCardContact& card);

    std::mutex mutex_;
    QString folder_;
    QString stamp_;  // names, sizes and times of the files last read
    std::vector<VCardContact> contacts_;
};
