-- Kalmero.db: the suite's shared file. Other programs of the suite read and write these tables
-- too, so their names, columns and kinds of value stay as the suite has always had them.
--
-- Tabelas: the lookup lists of the whole suite, told apart by Tipo (11 users, 12 zones,
--   13 salespeople, 14 postal codes and localities, 15 banks, 31 causes of death, 32 ceremony
--   places, 33 places of death, 34 professions, 35 cemeteries). Item numbers are never reused,
--   so item order is the order in which the entries were added.
-- Clientes: the agency's clients with their billing terms; zone, salesperson, postal code and
--   bank hold the Item of their Tabelas entry. Observs packs the funeral link and the notes.
-- cl_contas: the movements of the clients' current accounts, written by the suite's
--   invoicing programs and only read here.
--
-- Texts compare, sort and key without regard to letter case, accented letters beside their base letter (collation PT). Dates are ISO
-- text "yyyy-MM-dd HH:mm:ss". Amounts (debits, credits, totals, credit limits) are plain
-- numbers: the suite's other programs read and write them as such; the program turns them into
-- its fixed-point money when it reads them.

CREATE TABLE Tabelas (
    Tipo        INTEGER DEFAULT 0,
    Designação  TEXT COLLATE PT,
    Item        INTEGER PRIMARY KEY AUTOINCREMENT,
    Valor       INTEGER DEFAULT 0,
    valor2      TEXT COLLATE PT,
    valor3      TEXT COLLATE PT
);
CREATE INDEX Tabelas_Tipo ON Tabelas (Tipo, Item);
CREATE INDEX Tabelas_Designação ON Tabelas (Designação);

CREATE TABLE Clientes (
    Código          TEXT COLLATE PT NOT NULL UNIQUE,
    Nome            TEXT COLLATE PT,
    Morada          TEXT COLLATE PT,
    Localidade      TEXT COLLATE PT,
    CPostal         INTEGER DEFAULT 0,
    Contacto        TEXT COLLATE PT,
    Telefone        TEXT COLLATE PT,
    Fax             TEXT COLLATE PT,
    Telemóvel       TEXT COLLATE PT,
    Email           TEXT COLLATE PT,
    Internet        TEXT COLLATE PT,
    TipoPreço       INTEGER DEFAULT 0,
    DescGeral       REAL DEFAULT 0,
    Condições       INTEGER DEFAULT 0,
    Pagamento       INTEGER DEFAULT 0,
    TotDébito       REAL DEFAULT 0,
    Crédito         INTEGER DEFAULT 0,
    LimCrédito      REAL DEFAULT 0,
    Banco           INTEGER DEFAULT 0,
    NConta          TEXT COLLATE PT,
    NIF             TEXT COLLATE PT,
    Moeda           INTEGER DEFAULT 0,
    TipoCliente     TEXT COLLATE PT,
    Zona            INTEGER DEFAULT 0,
    Vendedor        INTEGER DEFAULT 0,
    mercado         INTEGER DEFAULT 0,
    Observs         TEXT COLLATE PT,
    Identificação   TEXT COLLATE PT
);
CREATE INDEX Clientes_Nome ON Clientes (Nome);
CREATE INDEX Clientes_NIF ON Clientes (NIF);

CREATE TABLE cl_contas (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    cliente     TEXT COLLATE PT,
    tipo        TEXT COLLATE PT,
    data        DATETIME,
    número      INTEGER,
    descrição   TEXT COLLATE PT,
    débito      REAL DEFAULT 0,
    crédito     REAL DEFAULT 0,
    Liquidação  INTEGER DEFAULT 0
);
CREATE INDEX cl_contas_cliente ON cl_contas (cliente, data);
