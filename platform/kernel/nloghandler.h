#ifndef N_LOGHANDLER_H
#define N_LOGHANDLER_H
// Where the failure channels end up. The default writes to stderr only.
class nLogHandler
{
public:
    virtual ~nLogHandler() = default;
    virtual bool Open() { return true; }
    virtual void Close() {}
    virtual void Print(const char* text);
    virtual void Message(const char* text);
    virtual void Error(const char* text);
    virtual void WarningBox(const char* title, const char* text);
    virtual void Flush() {}
};

#endif
