// lumi-webview --fd N: the app's web view helper. It reads commands from the socket N and runs
// until the app says "quit" or its side of the socket closes.
#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "HelperWindow.h"

namespace {

// Carries the socket's unfinished input from one OnReadable call to the next, since a read may end
// in the middle of a command.
struct Reader {
  HelperWindow* window;
  std::string buffer;
};

gboolean OnReadable(GIOChannel* channel, GIOCondition condition, gpointer p) {
  auto* reader = static_cast<Reader*>(p);
  if (condition & (G_IO_HUP | G_IO_ERR)) {
    gtk_main_quit();
    return FALSE;
  }
  char chunk[4096];
  gsize got = 0;
  // One read of at most 4096 bytes per call; returning TRUE keeps the watch, which fires again
  // while more is waiting.
  GIOStatus status = g_io_channel_read_chars(channel, chunk, sizeof chunk, &got, nullptr);
  if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR) {
    gtk_main_quit();
    return FALSE;
  }
  reader->buffer.append(chunk, got);
  size_t nl;
  // Runs each complete line and keeps the rest: "A\nB\nC" handles A and B and leaves C until its
  // newline comes.
  while ((nl = reader->buffer.find('\n')) != std::string::npos) {
    std::string line = reader->buffer.substr(0, nl);
    reader->buffer.erase(0, nl + 1);
    if (!reader->window->HandleLine(line)) {
      gtk_main_quit();
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  int fd = -1;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--fd") == 0) fd = std::atoi(argv[i + 1]);
  if (fd < 0) {
    g_printerr("usage: lumi-webview --fd N (started by the app)\n");
    return 2;
  }
  gtk_init(&argc, &argv);
  HelperWindow window(fd);
  Reader reader{&window, {}};
  GIOChannel* channel = g_io_channel_unix_new(fd);
  // A null encoding passes raw bytes through, and must be set first: GLib allows an unbuffered
  // channel only without an encoding.
  g_io_channel_set_encoding(channel, nullptr, nullptr);
  g_io_channel_set_buffered(channel, FALSE);
  g_io_add_watch(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), OnReadable,
                 &reader);
  gtk_main();
  g_io_channel_unref(channel);
  return 0;
}
