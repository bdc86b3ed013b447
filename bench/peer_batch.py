#!/usr/bin/python3
"""The peer of the batch benchmark: the same cheques drawn with cairo and
Pango into one PDF, each text in its box, font and alignment, as
bench_batch composed them (it writes the boxes into INPUT first).

    peer_batch.py INPUT OUTPUT.pdf

Prints the cheques a second after the imports (cheques_per_s=N). Needs
python3-gi, python3-gi-cairo and gir1.2-pango-1.0; without them it says
"peer not installed" and exits with 3."""

import sys
import time

try:
    import cairo
    import gi

    gi.require_version("Pango", "1.0")
    gi.require_version("PangoCairo", "1.0")
    from gi.repository import Pango, PangoCairo
except (ImportError, ValueError):
    print("peer not installed")
    sys.exit(3)

POINTS_PER_MM = 72 / 25.4
ALIGN = {"left": Pango.Alignment.LEFT, "right": Pango.Alignment.RIGHT, "center": Pango.Alignment.CENTER}


def read_cheques(path):
    cheques = []
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "PAGE":
                cheques.append((float(fields[1]), float(fields[2]), []))
            else:
                x, y, w, h, size = map(float, (fields[1], fields[2], fields[3], fields[4], fields[6]))
                text = fields[12].replace("\\n", "\n")
                cheques[-1][2].append((x, y, w, h, fields[5], size, fields[7] == "1", fields[8], fields[9],
                                       fields[10] == "1", fields[11], text))
    return cheques


def main():
    cheques = read_cheques(sys.argv[1])
    start = time.perf_counter()
    first_width, first_height = cheques[0][0], cheques[0][1]
    surface = cairo.PDFSurface(sys.argv[2], first_width * POINTS_PER_MM, first_height * POINTS_PER_MM)
    context = cairo.Context(surface)
    context.scale(POINTS_PER_MM, POINTS_PER_MM)
    # One layout for every box, and each font described once, as a careful
    # script would do it.
    layout = PangoCairo.create_layout(context)
    PangoCairo.context_set_resolution(layout.get_context(), 25.4)  # a point is a millimetre here
    fonts = {}
    for width, height, boxes in cheques:
        surface.set_size(width * POINTS_PER_MM, height * POINTS_PER_MM)
        for x, y, w, h, font, size, bold, align, valign, wrap, fill, text in boxes:
            if fill:
                context.set_source_rgb(*(int(fill[i:i + 2], 16) / 255 for i in (1, 3, 5)))
                context.rectangle(x, y, w, h)
                context.fill()
            description = fonts.get((font, size, bold))
            if description is None:
                description = Pango.FontDescription.from_string(font)
                description.set_size(int(size * Pango.SCALE))
                description.set_weight(Pango.Weight.BOLD if bold else Pango.Weight.NORMAL)
                fonts[(font, size, bold)] = description
            layout.set_font_description(description)
            layout.set_alignment(ALIGN[align])
            layout.set_width(int(w * Pango.SCALE) if wrap else -1)
            layout.set_wrap(Pango.WrapMode.WORD)
            layout.set_auto_dir(True)
            layout.set_text(text, -1)
            extents = layout.get_extents()[1]
            across = 0.0
            if not wrap and align != "left":
                across = (w - extents.width / Pango.SCALE) / (2 if align == "center" else 1)
            down = 0.0
            if valign != "top":
                down = (h - extents.height / Pango.SCALE) / (2 if valign == "center" else 1)
            context.set_source_rgb(0, 0, 0)
            context.move_to(x + across, y + down)
            PangoCairo.show_layout(context, layout)
        context.show_page()
    surface.finish()
    seconds = time.perf_counter() - start
    print(f"cheques_per_s={len(cheques) / seconds:.1f}")


main()
