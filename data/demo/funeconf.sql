-- Demo buttons of the document shortcut panel; each item opens a template of TextosOriginais.

INSERT INTO Botões (Nbotão, NomeBotão, Nometitulo, TipoBotão, AtalhoLink, AtalhoIcon, AtalhoSom) VALUES
    (0, 'Familia', 'Agradecimento', 0, 'TextosOriginais/agradecimento.rtf ', ' ', ' '),
    (0, 'Familia', 'Carta de condolências', 0, 'TextosOriginais/condolencias.rtf ', ' ', ' '),
    (1, 'Paroquia', 'Pedido de funeral', 0, 'TextosOriginais/pedido_funeral.rtf ', ' ', ' '),
    (1, 'Paroquia', 'Pedido de missa do 7º dia', 0, 'TextosOriginais/pedido_missa.rtf ', ' ', ' '),
    (3, 'Documentos', 'Declaração para o empregador', 0, 'TextosOriginais/declaracao_empregador.rtf ', ' ', ' '),
    (6, 'Requerimentos', 'Requerimento de trasladação', 0, 'TextosOriginais/req_trasladacao.rtf ', ' ', ' '),
    (6, 'Requerimentos', 'Requerimento de cremação', 0, 'TextosOriginais/req_cremacao.rtf ', ' ', ' '),
    (12, 'Aviso do Funeral', 'Aviso de funeral A4', 0, 'TextosOriginais/aviso_a4.rtf ', ' ', ' '),
    (12, 'Aviso do Funeral', 'Aviso de funeral A5', 0, 'TextosOriginais/aviso_a5.rtf ', ' ', ' '),
    (14, 'Publicar no Jornal', 'Anúncio necrológico', 0, 'TextosOriginais/anuncio_jornal.rtf ', ' ', ' ');
