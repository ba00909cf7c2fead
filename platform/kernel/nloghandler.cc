/*
 * Default outputs on stderr; Error goes through the virtual Message, so overriding Message
 * redirects both.
 */
#include "kernel/nloghandler.h"
#include <cstdio>
#include <cstring>

void nLogHandler::Print(const char* text)
{
    fputs(text, stderr);
}

void nLogHandler::Message(const char* text)
{
    fputs(text, stderr);
    size_t len = strlen(text);
    // The length is tested first because an empty text has no last character.
    if (len == 0 || text[len - 1] != '\n')
        fputc('\n', stderr);
}

void nLogHandler::Error(const char* text)
{
    Message(text);
}

void nLogHandler::WarningBox(const char* title, const char* text)
{
    fprintf(stderr, "%s: %s\n", title, text);
}
