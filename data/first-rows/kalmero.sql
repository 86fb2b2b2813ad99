-- What a new agency's lookup lists start with: common places of death, ceremony places,
-- professional situations and causes of death, so that the process window's pick lists are not
-- empty on the first day. Users, zones, salespeople and banks are kept by the suite's other
-- programs (the login's supervisor needs no row); cemeteries and postal codes are the agency's own.

INSERT INTO Tabelas (Tipo, Designação) VALUES
    (31, 'Paragem cardiorrespiratória'),
    (31, 'Insuficiência cardíaca'),
    (31, 'Acidente vascular cerebral'),
    (31, 'Doença oncológica'),
    (31, 'Pneumonia'),
    (32, 'Igreja paroquial'),
    (32, 'Capela mortuária'),
    (33, 'Domicílio'),
    (33, 'Hospital'),
    (33, 'Lar de idosos'),
    (33, 'Via pública'),
    (34, 'Domestico(a)'),
    (34, 'Reformado(a)'),
    (34, 'Estudante'),
    (34, 'Desempregado(a)'),
    (34, 'Trabalhador(a) por conta de outrem'),
    (34, 'Trabalhador(a) por conta própria');
