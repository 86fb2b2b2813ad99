#!/usr/bin/env python3
# Draws the notice pages' pictures into data/publicacoes (our own artwork): the cross and its
# blank twin, the lace rule under a name and the picture shown in place of a missing photo.
# Plain GIF written here (no imaging library): 8-bit codes, a clear code every 100 pixels.
# Run: scripts/desenhar-publicacoes.py data/publicacoes
import math, os, struct, sys

def gif(path, w, h, pixel, paleta):
    paleta = (paleta + [(255, 255, 255)] * 128)[:128]
    out = bytearray(b'GIF89a' + struct.pack('<HHBBB', w, h, 0xF6, 0, 0))
    for c in paleta:
        out += bytes(c)
    out += b'\x21\xf9\x04\x00\x00\x00\x00\x00'  # graphic control, no transparency
    out += b'\x2c' + struct.pack('<HHHHB', 0, 0, w, h, 0) + bytes([7])
    codes = []
    for i, (y, x) in enumerate((y, x) for y in range(h) for x in range(w)):
        if i % 100 == 0:
            codes.append(128)
        codes.append(pixel(x, y))
    codes.append(129)
    bits, n, dados = 0, 0, bytearray()
    for c in codes:
        bits |= c << n
        n += 8
        while n >= 8:
            dados.append(bits & 255); bits >>= 8; n -= 8
    if n:
        dados.append(bits & 255)
    for i in range(0, len(dados), 255):
        bloco = dados[i:i + 255]
        out += bytes([len(bloco)]) + bloco
    out += b'\x00\x3b'
    open(path, 'wb').write(out)

def main(pasta):
    os.makedirs(pasta, exist_ok=True)
    branco, preto, cinza, claro = 0, 1, 2, 3
    pal = [(255, 255, 255), (40, 40, 48), (128, 128, 136), (214, 214, 220)]
    gif(os.path.join(pasta, 'necrol0.gif'), 40, 60, lambda x, y: branco, pal)
    def cruz(x, y):
        if 17 <= x <= 22 and 4 <= y <= 56: return preto
        if 8 <= x <= 31 and 16 <= y <= 21: return preto
        return branco
    gif(os.path.join(pasta, 'necrol1.gif'), 40, 60, cruz, pal)
    def renda(x, y):
        onda = 4.5 + 3.5 * math.sin(x / 6.0)
        if abs(y - onda) < 0.9: return cinza
        if y == 9 or y == 0: return claro
        if (x % 12 == 6) and abs(y - onda) < 2.2: return cinza
        return branco
    gif(os.path.join(pasta, 'line_c_lace.gif'), 479, 10, renda, pal)
    def silhueta(x, y):
        if (x - 50) ** 2 + (y - 38) ** 2 <= 17 ** 2: return cinza
        if y >= 62 and (x - 50) ** 2 / 38.0 ** 2 + (y - 100) ** 2 / 36.0 ** 2 <= 1: return cinza
        return claro
    gif(os.path.join(pasta, 'semfoto.gif'), 100, 100, silhueta, pal)

main(sys.argv[1] if len(sys.argv) > 1 else 'data/publicacoes')
