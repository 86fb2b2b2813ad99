-- The indexes of the mass dates, which the mass-notice window selects by (made by the schema
-- of a new database; a database made before them gets them here).
CREATE INDEX IF NOT EXISTS Defuntos_Missa7data ON Defuntos (Missa7data);
CREATE INDEX IF NOT EXISTS Defuntos_MissaMdata ON Defuntos (MissaMdata);

-- The name search index and the record counter of Defuntos, kept in step by triggers in this
-- file, so that every program writing the table keeps them right (SQLite's built-in FTS5 with
-- its trigram tokenizer; nothing to install). Running this script again rebuilds both from the
-- table: funerarias-init --reconstruir-indices does so for a database made before them.

DROP TRIGGER IF EXISTS Defuntos_Procura_novo;
DROP TRIGGER IF EXISTS Defuntos_Procura_apagado;
DROP TRIGGER IF EXISTS Defuntos_Procura_alterado;
DROP TABLE IF EXISTS Defuntos_Procura;

-- Code and name of every process, by the process row's rowid; the name is indexed by its
-- three-letter pieces, letter case aside, so a search for a piece of a name reads only the rows
-- that hold it.
CREATE VIRTUAL TABLE Defuntos_Procura USING fts5(Código UNINDEXED, Nome, tokenize = 'trigram', columnsize = 0);
INSERT INTO Defuntos_Procura (rowid, Código, Nome) SELECT rowid, Código, Nome FROM Defuntos;
INSERT INTO Defuntos_Procura (Defuntos_Procura) VALUES ('optimize');

CREATE TABLE IF NOT EXISTS Contagens (
    Tabela   TEXT PRIMARY KEY,
    Registos INTEGER NOT NULL
);
INSERT OR REPLACE INTO Contagens (Tabela, Registos) VALUES ('Defuntos', (SELECT COUNT(*) FROM Defuntos));

CREATE TRIGGER Defuntos_Procura_novo AFTER INSERT ON Defuntos
BEGIN
    INSERT INTO Defuntos_Procura (rowid, Código, Nome) VALUES (new.rowid, new.Código, new.Nome);
    UPDATE Contagens SET Registos = Registos + 1 WHERE Tabela = 'Defuntos';
END;

CREATE TRIGGER Defuntos_Procura_apagado AFTER DELETE ON Defuntos
BEGIN
    DELETE FROM Defuntos_Procura WHERE rowid = old.rowid;
    UPDATE Contagens SET Registos = Registos - 1 WHERE Tabela = 'Defuntos';
END;

-- A save writes every field: the index row changes only when the code or the name did.
CREATE TRIGGER Defuntos_Procura_alterado AFTER UPDATE OF Código, Nome ON Defuntos
WHEN old.Código COLLATE BINARY IS NOT new.Código OR old.Nome COLLATE BINARY IS NOT new.Nome
BEGIN
    DELETE FROM Defuntos_Procura WHERE rowid = old.rowid;
    INSERT INTO Defuntos_Procura (rowid, Código, Nome) VALUES (new.rowid, new.Código, new.Nome);
END;
