// The investigations section: the list, or the investigation that is open.
import { useEffect } from 'preact/hooks';
import { ScreenFrame } from '../kit/ScreenFrame';
import type { SectionScreenProps } from '../shell/sections';
import { InvestigationList } from './InvestigationList';
import { InvestigationPage } from './InvestigationPage';
import { nameInAddress, useOpenInvestigation, watchInvestigationAddress } from '../core/investigations/openInvestigation';
import './investigations.css';

// The address is followed from the moment this part of the console first loads.
watchInvestigationAddress();

export function InvestigationsScreen({ label }: SectionScreenProps) {
  const open = useOpenInvestigation();
  useEffect(() => {
    // Coming back to the section reopens the one that was open, named in the address without a new history entry.
    if (open !== null) nameInAddress(open);
  }, [open]);
  return (
    <ScreenFrame section="investigations" label={label}>
      {open === null ? <InvestigationList /> : <InvestigationPage key={open} id={open} />}
    </ScreenFrame>
  );
}
