-- The name search index and the record counter of Clientes, kept in step by triggers in this
-- file, so that every program writing the table keeps them right (SQLite's built-in FTS5 with
-- its trigram tokenizer; nothing to install). Running this script again rebuilds both from the
-- table: funerarias-init --reconstruir-indices does so for a database made before them.

DROP TRIGGER IF EXISTS Clientes_Procura_novo;
DROP TRIGGER IF EXISTS Clientes_Procura_apagado;
DROP TRIGGER IF EXISTS Clientes_Procura_alterado;
DROP TABLE IF EXISTS Clientes_Procura;

-- Code and name of every client, by the client row's rowid; the name is indexed by its
-- three-letter pieces, letter case aside, so a search for a piece of a name reads only the rows
-- that hold it.
CREATE VIRTUAL TABLE Clientes_Procura USING fts5(Código UNINDEXED, Nome, tokenize = 'trigram', columnsize = 0);
INSERT INTO Clientes_Procura (rowid, Código, Nome) SELECT rowid, Código, Nome FROM Clientes;
INSERT INTO Clientes_Procura (Clientes_Procura) VALUES ('optimize');

CREATE TABLE IF NOT EXISTS Contagens (
    Tabela   TEXT PRIMARY KEY,
    Registos INTEGER NOT NULL
);
INSERT OR REPLACE INTO Contagens (Tabela, Registos) VALUES ('Clientes', (SELECT COUNT(*) FROM Clientes));

CREATE TRIGGER Clientes_Procura_novo AFTER INSERT ON Clientes
BEGIN
    INSERT INTO Clientes_Procura (rowid, Código, Nome) VALUES (new.rowid, new.Código, new.Nome);
    UPDATE Contagens SET Registos = Registos + 1 WHERE Tabela = 'Clientes';
END;

CREATE TRIGGER Clientes_Procura_apagado AFTER DELETE ON Clientes
BEGIN
    DELETE FROM Clientes_Procura WHERE rowid = old.rowid;
    UPDATE Contagens SET Registos = Registos - 1 WHERE Tabela = 'Clientes';
END;

-- A save writes every field: the index row changes only when the code or the name did.
CREATE TRIGGER Clientes_Procura_alterado AFTER UPDATE OF Código, Nome ON Clientes
WHEN old.Código COLLATE BINARY IS NOT new.Código OR old.Nome COLLATE BINARY IS NOT new.Nome
BEGIN
    DELETE FROM Clientes_Procura WHERE rowid = old.rowid;
    INSERT INTO Clientes_Procura (rowid, Código, Nome) VALUES (new.rowid, new.Código, new.Nome);
END;
