#!/usr/bin/env python3
# Writes the program's own document templates into data/textos-originais: the demo buttons'
# letters and requests, the memorial-card insides and the PVC cards (".doc" names holding RTF,
# as the shortcut panel opens them). Placeholders "(#Nome#)" are filled from the process shown.
# Run: scripts/escrever-modelos.py data/textos-originais
import os
import sys


def rtf_texto(t):
    out = []
    for ch in t:
        o = ord(ch)
        if ch in '\\{}':
            out.append('\\' + ch)
        elif ch == '\n':
            out.append('\\par\n')
        elif o < 128:
            out.append(ch)
        else:
            out.append('\\u%d\\\'3f' % o)
    return ''.join(out)


def documento(largura, altura, margem, paragrafos, paisagem=False):
    cab = ('{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\n'
           '\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d%s\n'
           % (largura, altura, margem, margem, margem, margem, '\\landscape' if paisagem else ''))
    corpo = []
    for alin, tamanho, negrito, texto in paragrafos:
        corpo.append('\\pard\\q%s\\f1\\fs%d%s %s\\par\n'
                     % (alin, tamanho * 2, '\\b' if negrito else '\\b0', rtf_texto(texto)))
    return cab + ''.join(corpo) + '}\n'


A4 = (11906, 16838, 1134)
A5 = (8391, 11906, 850)
A6 = (5953, 8391, 567)
PVC = (4860, 3060, 170)

carta = lambda titulo, linhas: documento(*A4, [('r', 11, False, '(#DataActual#)'), ('l', 11, False, ''),
                                                ('c', 14, True, titulo), ('l', 11, False, '')]
                                          + [('j', 11, False, l) for l in linhas]
                                          + [('l', 11, False, ''), ('r', 11, False, 'A Agência Funerária')])

MODELOS = {
    'agradecimento.rtf': carta('Agradecimento', [
        'A família de (#Nome#), falecido(a) em (#DataObito#), vem por este meio agradecer a todas as '
        'pessoas que se associaram à sua dor e a acompanharam no funeral realizado no (#Cemitério#).']),
    'condolencias.rtf': carta('Condolências', [
        'Exmos. Senhores,',
        'Lamentamos profundamente o falecimento de (#Nome#) e apresentamos à família as nossas mais '
        'sentidas condolências.']),
    'pedido_funeral.rtf': carta('Pedido de funeral', [
        'Exmo. Senhor Pároco,',
        'Vimos pedir a celebração das exéquias de (#Nome#), de (#Idade#) anos, residente em (#Resi_Localidade#), '
        'falecido(a) em (#DataObito#), no dia (#DataFuneral#) às (#HoraFuneral#) em (#LocalCerimónia#), '
        'seguindo depois para o (#Cemitério#).']),
    'pedido_missa.rtf': carta('Pedido de missa do 7º dia', [
        'Exmo. Senhor Pároco,',
        'A família de (#Nome#) pede a celebração da missa do sétimo dia no dia (#OutMissa7Data#) às '
        '(#OutMissa7Hora#) em (#OutMissa7Local#).']),
    'declaracao_empregador.rtf': carta('Declaração', [
        'Declara-se, para os devidos efeitos, que (#ReQnome#) acompanhou o funeral de (#Nome#), '
        'seu/sua (#ReQParentesco#), realizado no dia (#DataFuneral#).']),
    'req_trasladacao.rtf': carta('Requerimento de trasladação', [
        'Exmo. Senhor Presidente da Câmara Municipal de (#Obi_Concelho#),',
        '(#ReQnome#), residente em (#ReQmorada#), (#ReQlocalidade#), contribuinte n.º (#ReQNIF#), na qualidade de '
        '(#ReQParentesco#) de (#Nome#), falecido(a) em (#DataObito#), requer a trasladação dos restos mortais '
        'para o (#Cemitério#).']),
    'req_cremacao.rtf': carta('Requerimento de cremação', [
        'Exmo. Senhor Responsável do Crematório,',
        '(#ReQnome#), contribuinte n.º (#ReQNIF#), requer a cremação de (#Nome#), falecido(a) em (#DataObito#) '
        'em (#LocalFalecimento#), com o certificado de óbito n.º (#Obi_NºCertificadoÓbito#).']),
    'aviso_a4.rtf': documento(*A4, [
        ('c', 28, True, '(#Nome#)'), ('c', 12, False, ''),
        ('c', 14, False, 'Faleceu em (#DataObito#), com (#Idade#) anos.'),
        ('c', 14, False, 'Sua família participa o seu falecimento e que o funeral se realiza no dia (#DataFuneral#) '
                         'às (#HoraFuneral#), saindo de (#LocalCameraArdente#) para (#LocalCerimónia#), '
                         'seguindo depois para o (#Cemitério#).'),
        ('c', 12, False, ''), ('c', 12, True, 'Agradece-se desde já a todos que se dignem acompanhar.')]),
    'aviso_a5.rtf': documento(*A5, [
        ('c', 20, True, '(#Nome#)'),
        ('c', 11, False, 'Faleceu em (#DataObito#), com (#Idade#) anos.'),
        ('c', 11, False, 'Funeral: (#DataFuneral#) às (#HoraFuneral#), em (#LocalCerimónia#), '
                         'para o (#Cemitério#).')]),
    'anuncio_jornal.rtf': documento(*A4, [
        ('c', 16, True, '(#Nome#)'),
        ('c', 11, False, '(#Nat_Localidade#) – (#DataObito#)'),
        ('j', 11, False, 'A família participa o falecimento do seu ente querido e agradece a todos os que se '
                         'dignarem acompanhá-lo à sua última morada no (#Cemitério#), no dia (#DataFuneral#) '
                         'às (#HoraFuneral#).')]),
    'pagelaA5.doc': documento(*A5, [
        ('c', 11, False, ''), ('c', 14, False, 'Recordação de'), ('c', 22, True, '(#Nome#)'),
        ('c', 12, False, '(#Nascimento#)'), ('c', 12, False, '(#DataObito#)'), ('c', 11, False, ''),
        ('c', 12, False, 'A sua família agradece a todos os que a acompanharam neste momento de dor.')]),
    'pagelaA6.doc': documento(*A6, [
        ('c', 10, False, 'Recordação de'), ('c', 16, True, '(#Nome#)'),
        ('c', 9, False, '(#Nascimento#) – (#DataObito#)'),
        ('c', 9, False, 'A família agradece.')]),
    'pagelaPVC.doc': documento(*PVC, [
        ('c', 9, True, '(#Nome#)'), ('c', 7, False, '(#DataNascimentoCurto#) – (#DataObitoCurta#)'),
        ('c', 6, False, 'Eterna saudade')], paisagem=True),
    'PVCcartãoVisita.doc': documento(*PVC, [
        ('c', 10, True, 'Agência Funerária'), ('c', 7, False, 'Serviço permanente 24 horas'),
        ('c', 7, False, 'Telefone e morada da agência')], paisagem=True),
    'PVCtelefones.doc': documento(*PVC, [
        ('c', 8, True, 'Telefones úteis'), ('l', 6, False, 'Agência funerária: (serviço permanente)'),
        ('l', 6, False, 'Emergência: 112'), ('l', 6, False, 'Saúde 24: 808 24 24 24')], paisagem=True),
}


def main(pasta):
    os.makedirs(pasta, exist_ok=True)
    for nome, texto in MODELOS.items():
        with open(os.path.join(pasta, nome), 'w', encoding='ascii', newline='\r\n') as f:
            f.write(texto)


main(sys.argv[1] if len(sys.argv) > 1 else 'data/textos-originais')
