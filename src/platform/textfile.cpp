// CR LF text files: written with "\r\n", read with carriage returns dropped.
#include "platform/textfile.h"
#include "platform/backend.h"

#include <string>

namespace {

std::string folder;

// The game names its files bare, as the old program did in its own directory.
std::string in_folder(const char* name)
{
    if (folder.empty() || name[0] == '/')
        return name;
    return folder + "/" + name;
}

}  // namespace

void text_set_folder(const char* dir)
{
    folder = dir ? dir : "";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
}

bool text_open_read(text_in& in, const char* name)
{
    in.file = std::fopen(in_folder(name).c_str(), "rb");
    return in.file != nullptr;
}

int text_getc(text_in& in)
{
    if (!in.file)
        return -1;
    int c;
    do
        c = std::fgetc(in.file);
    while (c == '\r');
    return c == EOF ? -1 : c;
}

int text_peek(text_in& in)
{
    int c = text_getc(in);
    if (c != -1)
        std::ungetc(c, in.file);
    return c;
}

int text_read_field(text_in& in, char* buf, int max_chars)
{
    int n = 0;
    while (n < max_chars) {
        int c = text_peek(in);
        if (c == -1 || c == '\n')
            break;
        buf[n++] = static_cast<char>(text_getc(in));
    }
    buf[n] = '\0';
    return n;
}

void text_skip_line(text_in& in, int max_chars)
{
    for (int i = 0; i < max_chars; i++) {
        int c = text_getc(in);
        if (c == -1 || c == '\n')
            break;
    }
}

void text_close(text_in& in)
{
    if (in.file)
        std::fclose(in.file);
    in.file = nullptr;
}

bool text_open_write(text_out& out, const char* name)
{
    out.file = std::fopen(in_folder(name).c_str(), "wb");
    out.failed = out.file == nullptr;
    return out.file != nullptr;
}

void text_write(text_out& out, const char* s)
{
    if (!out.file)
        return;
    for (; *s; s++) {
        if (*s == '\n' && std::fputc('\r', out.file) == EOF)
            out.failed = true;
        if (std::fputc(*s, out.file) == EOF)
            out.failed = true;
    }
}

bool text_close(text_out& out)
{
    if (!out.file)
        return false;
    if (std::fflush(out.file) != 0 || std::ferror(out.file))
        out.failed = true;
    if (std::fclose(out.file) != 0)
        out.failed = true;
    out.file = nullptr;
    if (backend* b = active_backend())
        b->on_files_written();
    return !out.failed;
}

bool text_replace(const char* tmp, const char* name)
{
    std::string from = in_folder(tmp);
    if (std::rename(from.c_str(), in_folder(name).c_str()) == 0)
        return true;
    std::remove(from.c_str());
    return false;
}

void text_remove(const char* name)
{
    std::remove(in_folder(name).c_str());
}
