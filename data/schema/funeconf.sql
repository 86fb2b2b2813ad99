-- funeconf.db: the agency's configuration.
--
-- Botões: the configurable items of the document shortcut panel, one row per drop-down item:
--   the panel button's number (0 to 17) and caption, the item's title, whether it opens a
--   document (0) or a picture (1), and the paths of the document, an icon and a sound (stored
--   without drive letter, followed by one blank). The items of a button come back in the order
--   the editor saved them: the index on Nbotão keeps rows of the same button in row order.

CREATE TABLE Botões (
    Nbotão      INTEGER DEFAULT 0,
    NomeBotão   TEXT COLLATE PT,
    Nometitulo  TEXT COLLATE PT,
    TipoBotão   INTEGER DEFAULT 0,
    AtalhoLink  TEXT COLLATE PT,
    AtalhoIcon  TEXT COLLATE PT,
    AtalhoSom   TEXT COLLATE PT
);
CREATE INDEX Botões_Nbotão ON Botões (Nbotão);

-- Instalação: facts of this installation, one row per key. "Supervisor" holds the hash of the
--   supervisor's code that the initialisation program set ("pbkdf2-sha256$<iterations>$<salt
--   hex>$<hash hex>"); the code itself is never stored.
CREATE TABLE Instalação (
    Chave       TEXT PRIMARY KEY COLLATE NOCASE,
    Valor       TEXT
);
