// Kelmora: the standard streams on Linux, macOS and the other Unix systems, where a program started from a
// terminal already writes to it and text is written as its bytes.
#include "app/console.h"

#include <initializer_list>

#include <fcntl.h>
#include <unistd.h>

void useconsole(bool)
{
    // A stream closed when the program started (kelmora --help >&-, kelmora 2>&-) stays closed for
    // writing: the next file or socket the program opens would otherwise take its number, and what is
    // meant for the stream would go there (a warning of the toolkit's, into the display's connection).
    // Open for reading only, it refuses every write as a closed one does; the root folder stands in
    // where there is no /dev/null, as in a chroot with no /dev.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) < 0 && open("/dev/null", O_RDONLY | O_CLOEXEC) < 0)
            open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
}
