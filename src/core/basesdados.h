#pragma once
// Opening and closing the shared databases, cursors and settings record, and the
// close-refresh-reopen cycle by which a workstation sees what the others wrote.

#include <QtGlobal>

// Mode 1 (start) and 2 (reopen) open everything; any other value closes everything. A database
// another program is writing is waited for (Database::esperaAbertura(), with the wait cursor
// after a second). Every failure is handled here: a message, and at start, where the program
// cannot go on, its end; a reopen that fails says so and leaves the windows open.
void AbreBasesDados(quint8 modo);

// Lets pending window events run before shared data is read again. SQLite keeps no cache
// across connections, so the new connections of the reopen read the files as they are now.
void RefrescaCache();

// Closes every database, cursor and file, refreshes, and opens them again on the default
// queries with config.sys read anew. Callers then reposition on the record they wrote.
void CicloBasesDados();
