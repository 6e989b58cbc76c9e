#!/usr/bin/env python3
"""Tests of the reading of the inventory of texts (text_inventory.py)."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import text_inventory  # noqa: E402

VOCABULARY = {"tarjeta", "grabando"}


def player_texts(source):
    return [text for _, text, calls, partners in text_inventory.literals(source)
            if text_inventory.is_player_text(text, calls, partners, VOCABULARY)]


class Reading(unittest.TestCase):
    def test_literals_are_read_as_cpp_joins_them(self):
        source = r'''
            // "Un comentario del código" is not a text.
            /* "ni este" */
            const char* a = "No se pudo abrir "
                            "la carpeta.";
            auto b = u8"Cámara";
            auto c = R"ps(Get-Item "x")ps";
            auto d = "tu PC est\xC3\xA1 lista\n";
            int e = 1'000;
            char f = '"';
        '''
        texts = [text for _, text, _, _ in text_inventory.literals(source)]
        self.assertEqual(texts, ["No se pudo abrir la carpeta.", "Cámara", 'Get-Item "x"', "tu PC está lista\n"])

    def test_a_composed_text_is_one_template(self):
        source = '''
            std::string text = "error de red " + std::to_string(code);
            return name + ": " + (off ? "desactivado" : "activado") + " en la tarjeta " + gpu.name();
            out += " (reinicia)";
        '''
        texts = [text for _, text, _, _ in text_inventory.literals(source)]
        self.assertEqual(texts, ["error de red {}", "{}: {} en la tarjeta {}", "desactivado", "activado",
                                 " (reinicia)"])

    def test_what_never_reaches_a_player_is_left_out(self):
        source = r'''
            core::log_line(fmt::format("dlss: grabando ({} s de partida)", seconds));
            core::start_detached_thread("traza de red", work);
            const auto file = "partidas.json";
            const auto key = "usuario";
            const auto script = "$t = New-ScheduledTaskTrigger; 'Abre la bandeja'";
            const auto path = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
            const auto when = base::format_local_time(now, "%d de %B");
            const auto english = "The graphics card is the limit";
            const auto title = en ? "MATCH ANALYZED" : "PARTIDA ANALIZADA";
            const Pair pair{"Limita la tarjeta gráfica", "The graphics card is the limit"};
            const auto shown = "La tarjeta no es NVIDIA RTX ({})";
            const auto code_pair = Label{"copy", "Copia de seguridad"};
            const auto word = "Grabando";
        '''
        self.assertEqual(player_texts(source), ["La tarjeta no es NVIDIA RTX ({})", "Copia de seguridad",
                                                "Grabando"])

    def test_spanish_the_table_does_not_know_yet_is_told_by_the_manual_the_page_and_its_endings(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "src/report").mkdir(parents=True)
            (root / "ui/gamemode").mkdir(parents=True)
            write = lambda name, text: (root / name).write_text(text, encoding="utf-8")  # noqa: E731
            write(text_inventory.MANUALS[0], "Los fondos de pantalla y el ratón.")
            write(text_inventory.MANUALS[1], "Wallpapers and the mouse (ratón).")
            write("ui/gamemode/words_en.ts",
                  'export const words = {\n  Navegadores: "Browsers",\n'
                  '  "Grabar pantalla":\n    "Record screen",\n};\n')
            table = {"entries": [["Sin datos", "No data"]]}
            vocabulary = text_inventory.spanish_vocabulary(table, root)
        spanish = lambda text: text_inventory.is_spanish(text, vocabulary)  # noqa: E731
        # Words of the manual, of the page's keys and of the table's Spanish side, and Spanish endings.
        for text in ("Fondos", "Navegadores", "Grabar", "datos", "Fondos animados", "Adaptativo",
                     "Limitante"):
            self.assertTrue(spanish(text), text)
        # English words, the English side's and those with a Spanish-looking ending it uses.
        for text in ("Browsers", "Record screen", "Wallpapers", "No data", "screen"):
            self.assertFalse(spanish(text), text)
        known_english = text_inventory.SpanishVocabulary(set(), {"commando"})
        self.assertFalse(text_inventory.is_spanish("Commando", known_english))

    def test_placeholders_are_filled_with_a_number(self):
        self.assertEqual(text_inventory.sample("{} tirones ({:.1f} por minuto), {0} de {1}"),
                         "12 tirones (12 por minuto), 12 de 12")

    def test_names_and_abbreviations_may_stay_as_they_are_but_spanish_in_capitals_may_not(self):
        required = lambda text: text_inventory.required_letters(text, {"analizada", "partida"})  # noqa: E731
        self.assertEqual(required("NvAPI_DRS_SetSetting devolvió 12"), len("devolvió"))
        self.assertEqual(required("Tarjeta NVIDIA GeForce RTX"), len("Tarjeta"))
        self.assertEqual(required("PARTIDA ANALIZADA"), len("PARTIDAANALIZADA"))
        self.assertEqual(required("DE LA GPU"), len("DELA"))

    def test_a_word_the_english_still_holds_is_left_untranslated_unless_a_name_or_english(self):
        vocabulary = text_inventory.SpanishVocabulary({"viejo"}, {"driver", "slow"})
        def left(text, english):
            return text_inventory.words_left_spanish(text, english, vocabulary)

        # The row "Driver NVIDIA" takes in the name's letters as well, which the count alone took for "viejo".
        self.assertEqual(left("Driver NVIDIA viejo", "NVIDIA driver viejo"), ["viejo"])
        self.assertEqual(left("Driver NVIDIA lento", "Slow NVIDIA driver"), [])
        self.assertEqual(left("NvAPI_Initialize devolvió 12", "NvAPI_Initialize returned 12"), [])
        self.assertEqual(left("Driver 12 de OneDrive", "Driver 12 of OneDrive"), [])

    def test_every_exemption_names_a_text_or_a_file_and_says_why(self):
        for row in text_inventory.read_exemptions():
            with self.subTest(row=row):
                self.assertTrue(row["why"])
                self.assertNotEqual("text" in row, "file" in row)


if __name__ == "__main__":
    unittest.main()
