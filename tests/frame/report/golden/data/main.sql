-- The main database: the business's own data, two dishes and two issued
-- documents (a receipt and an invoice).
INSERT INTO Configurazione (COMANDO, CODICE, PARAMETRO) VALUES
  ('DITTA_RAGSOC', '', 'LOCANDA DEL BORGO S.R.L.'),
  ('DITTA_INDIRIZZO', '', 'VIA ROMA 12'),
  ('DITTA_CITTA', '', '53100 SIENA (SI)'),
  ('DITTA_PIVA', '', '01234567890'),
  ('DITTA_TELEFONO', '', '0577 123456'),
  ('RISTO_CODMENUFISSO', '', 'MENUFISSO');
INSERT INTO risto_categ (codice, descrizione, siglass) VALUES
  ('PRI', 'PRIMI PIATTI', 'CUC'), ('SEC', 'SECONDI PIATTI', 'CUC');
INSERT INTO Articoli (CODART, DESART, UNMIS, ALIVA, CATMERCE, NOTE, TIPOART, PREZZO1, PREZZO2,
  CHKVENDITAAPESO) VALUES
  ('0000012', 'Pasta & "fagioli" <al forno>', 'NR', '10', 'PRI', 'con le cotiche', 99, 9, 5.5, 0),
  ('0000016', 'BISTECCA ALLA FIORENTINA (AL KG)', 'FO', '10', 'SEC', '', 99, 45, NULL, 1);
INSERT INTO TABFAT01 (TIPDOC, Anndoc, Numdoc, datdoc, Codcf, Ragsoc, Ragsoc1, Indir, CAP, LOcal, Prov,
  PartitaIVA, CodFisc, Flag, Annmag, Descrtipodoc, SUFNUM, Codpag, DescrTipopag, Annotazione1,
  VSRifer, OraInizioTrasporto, Rifdoc, WebId, TotaleMerce, NettoMerce, SpeseTrasporto, Totaledoc,
  TotImp, TotIva, Tot001, Tot004, Colli, Peso,
  CodIVA1, ImponibileIVA1, AliquotaIva1, ImpostaIva1, Intestazione1,
  CodIVA2, ImponibileIVA2, AliquotaIva2, ImpostaIva2, Intestazione2,
  CodIVA3, CodIVA4, CodIVA5, VSORD) VALUES
  ('R1', '2026', 3, '2026-03-13', '', '', '', '', '', '', '', '', '', 0, '2026',
   'RICEVUTA RISTORANTE', '', 'CONT', 'CONTANTI', 'CORRISPETTIVO PAGATO', 'BIANCHI', '12:30',
   '2026R100000003', 3, 40, 40, 5, 45, 40.91, 4.09, 45, 0, 2, 2.5,
   '10', 40.91, 10, 4.09, 'IVA 10%', '', 0, 0, 0, '', '', '', '', '0042'),
  ('F1', '2026', 1, '2026-03-13', '02010001', 'STUDIO BIANCHI & ASSOCIATI', 'DOTT. LUCA BIANCHI',
   'VIA GARIBALDI 5', '53100', 'SIENA', 'SI', '09876543210', '', 0, '2026', 'FATTURA RISTORANTE', '',
   'RDVF', 'RIMESSA DIRETTA VISTA FATTURA', 'CORRISP. NON PAGATO ', 'PRANZO DI LAVORO', '13:10',
   '2026F100000001', 4, 231, 231, 0, 231, 205.7, 25.3, 231, 0, 4, 0,
   '10', 166.36, 10, 16.64, 'IVA 10%', '22', 39.34, 22, 8.66, 'IVA 22%', '', '', '', '');
INSERT INTO TABFAT02 (Tipdoc, Anndoc, Numdoc, Numrig, Codmag, Codart, Desart, Quanti, Prezzo, Vnetto,
  Aliva, unmis, CodMer, CODCF, Rifdoc, datdoc) VALUES
  ('R1', '2026', 3, 1, '01', 'PRI', 'PRIMI PIATTI', 2, 12.5, 12.5, '10', 'NR', 'PRI', '',
   '2026R100000003', '2026-03-13'),
  ('R1', '2026', 3, 2, '01', 'BEV', 'BEVANDE', 3, 5, 5, '10', 'NR', 'BEV', '', '2026R100000003',
   '2026-03-13'),
  ('F1', '2026', 1, 1, '01', 'MENUFISSO', 'MENU'' FISSO', 4, 150, 150, '10', 'NR', 'SER',
   '02010001', '2026F100000001', '2026-03-13'),
  ('F1', '2026', 1, 2, '01', '0000048', 'BAROLO DOCG', 1, 48, 48, '22', 'NR', 'VIN', '02010001',
   '2026F100000001', '2026-03-13'),
  ('F1', '2026', 1, 3, '01', '0000017', 'PESCE DEL GIORNO (AL KG) 0,600 kg', 1, 33, 33, '10', 'FO',
   'SEC', '02010001', '2026F100000001', '2026-03-13'),
  ('F1', '2026', 1, 4, '01', '.', 'Grazie per averci scelto', 0, 0, 0, '10', '', '', '02010001',
   '2026F100000001', '2026-03-13');
