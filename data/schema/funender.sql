-- funender.db: the address book of the entities a funeral deals with.
--
-- endereços: one row per entity, addressed by its kind and code together. tipo is the kind as
--   two digits: "00" funeral agents, "01" cemeteries, "02" parishes, "03" municipal councils,
--   "04" crematoria, "05" registry offices, "06" notaries, "07" hospitals, "08" forensic
--   institute, "09" churches, "10" police, "11" tax offices, "12" parish councils, "13" courts,
--   "14" physicians, "15" others. A parish's code is DDCCFF and a municipal council's DDCC,
--   DD being the district. CPostal is text: the imports write the postal text itself.
--   Fields a writer does not set stay Null.
--
-- Texts compare, sort and key without regard to letter case, accented letters beside their base letter (collation PT).

CREATE TABLE endereços (
    tipo        TEXT COLLATE PT NOT NULL,
    Código      TEXT COLLATE PT NOT NULL,
    Nome        TEXT COLLATE PT,
    Morada      TEXT COLLATE PT,
    Localidade  TEXT COLLATE PT,
    CPostal     TEXT COLLATE PT,
    NIF         TEXT COLLATE PT,
    BICC        TEXT COLLATE PT,
    SSCA        TEXT COLLATE PT,
    Telefone    TEXT COLLATE PT,
    Fax         TEXT COLLATE PT,
    móvel       TEXT COLLATE PT,
    Email       TEXT COLLATE PT,
    Internet    TEXT COLLATE PT,
    UNIQUE (tipo, Código)
);
CREATE INDEX endereços_Código ON endereços (Código);
CREATE INDEX endereços_Nome ON endereços (tipo, Nome);
