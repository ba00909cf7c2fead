#ifndef N_LOCALESERVER_H
#define N_LOCALESERVER_H
// The localized texts of the game, by ID, at "/sys/servers/locale". Texts
// come from workbooks whose tables have the row-0 titles "ID" and "Text";
// a later table's ID replaces an earlier one.
#include "kernel/nroot.h"
#include <string>
#include <unordered_map>

class nXmlTable;

class nLocaleServer : public nRoot
{
public:
    nLocaleServer() = default;

    bool Open();
    // Forgets every text.
    void Close();
    bool IsOpen() const { return isOpen; }

    // Adds every table of the workbook. False when the server is closed, the
    // workbook can't be opened or one of its tables lacks the two columns
    // (the other tables are still added).
    bool AddLocaleTable(const char* workbook);
    // "Localize: " + the ID for an unknown ID.
    nString GetLocaleText(const char* id) const;
    bool HasLocaleText(const char* id) const;

protected:
    ~nLocaleServer() override = default;

private:
    bool AddTable(const nXmlTable& table, const char* workbook);

    bool isOpen = false;
    std::unordered_map<std::string, std::string> texts;
};

#endif
